// Reads and flushes of the preference store on a real file in a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace {

namespace fs = std::filesystem;

/// A store opened on a folder of its own, removed afterwards.
class BenchStore {
  public:
    explicit BenchStore(const char* name)
        : m_dir(fs::temp_directory_path() /
                (std::string("plankfall-bench-") + name + "-" + std::to_string(::getpid()))) {
        // The process id in the name can come round again, so a folder left by a run that never
        // reached the destructor is cleared before opening.
        fs::remove_all(m_dir);
        // A constructor has no result to return, so a failed open is kept here and each benchmark
        // checks Failed() before using the store.
        if (m_store.Open(m_dir) != engine::OpenResult::Ok) m_failed = true;
    }
    ~BenchStore() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        fs::remove_all(m_dir, ec);
    }
    engine::PrefsStore& Store() { return m_store; }
    bool Failed() const { return m_failed; }

  private:
    fs::path m_dir;
    engine::PrefsStore m_store;
    bool m_failed = false;
};

void BM_PrefsReadInt(benchmark::State& state) {
    BenchStore bench("read");
    if (bench.Failed()) return state.SkipWithError("could not open the store");
    auto& store = bench.Store();
    // A profile-sized store: a few hundred keys of the lengths the game uses.
    for (int i = 0; i < 300; ++i) store.SetInt("Feature" + std::to_string(i) + "_DayReward", i);
    store.SetInt("GoldenScrews", 1234);
    // Flushed before the loop, so the timed part is reads alone.
    store.Flush();
    const std::string_view key = "GoldenScrews";
    for (auto _ : state) {
        // Keeps the compiler from dropping a read whose result is unused.
        benchmark::DoNotOptimize(store.GetInt(key));
    }
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsFlush100(benchmark::State& state) {
    BenchStore bench("flush");
    if (bench.Failed()) return state.SkipWithError("could not open the store");
    auto& store = bench.Store();
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("Key" + std::to_string(i));
    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every key gets a value differing from the previous round's (1, then 2, and so on), so
        // each timed flush follows 100 real changes.
        ++round;
        for (const auto& key : keys) store.SetInt(key, round);
        state.ResumeTiming();
        if (!store.Flush()) return state.SkipWithError("flush failed");
    }
    // Counts keys, not flushes: 50 iterations report 5000 items.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PrefsFlush100)->Unit(benchmark::kMicrosecond);

}  // namespace
