/*
 * Reports system memory in MiB from a stored override, or else from a figure read once from the
 * system.
 */
#include "engine/device/system_memory.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {
std::optional<int>& Override() {
    static std::optional<int> value;
    return value;
}

int ReadMachineMemory() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    // A file that cannot be opened fails the first read, so the result is 0.
    while (std::getline(in, line)) {
        // "MemTotal:       16318076 kB"
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream words(line.substr(9));
        long long kib = 0;
        // The division rounds down: 16318076 kB gives 15935.
        if (words >> kib && kib > 0) return static_cast<int>(kib / 1024);
        return 0;
    }
    return 0;
}
}  // namespace

int SystemMemorySize() {
    if (Override()) return *Override();
    // Read once, then reused by later calls.
    static const int machine = ReadMachineMemory();
    return machine;
}

void SetSystemMemorySize(std::optional<int> megabytes) {
    Override() = megabytes;
}

}  // namespace engine
