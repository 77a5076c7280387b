#pragma once
/// Runs a job over the rows of a picture on several threads when the picture is big enough to be
/// worth it (a screen-sized background takes tens of milliseconds on one core). The job gets a
/// band [y0, y1) and must only write its own rows.

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "engine/core/threads.hpp"

namespace engine {

/// The cores this process may run on. A process pinned to two cores (taskset, a phone's little
/// cluster) that starts a thread for every core of the machine only makes them queue.
inline unsigned UsableCores() {
    if constexpr (!kCanStartThreads) return 1;
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

template <typename Job>
void ParallelRows(int rows, std::size_t pixels, Job job) {
    // Below this a thread costs more than it saves.
    constexpr std::size_t kPixelsPerThread = 1u << 17;
    static const unsigned cores = UsableCores();
    const int threads = static_cast<int>(std::min<std::size_t>(
        {cores, 8u, pixels / kPixelsPerThread + 1, static_cast<std::size_t>(std::max(rows, 1))}));
    if (threads <= 1) {
        job(0, rows);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t) {
        helpers.emplace_back(job, rows * t / threads, rows * (t + 1) / threads);
    }
    job(0, rows / threads);
    for (std::thread& h : helpers) h.join();
}

}  // namespace engine
