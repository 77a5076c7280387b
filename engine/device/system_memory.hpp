#pragma once
/// The device's system memory size, which the game uses to leave optional services off on small
/// devices.

#include <optional>

namespace engine {

/// Total system memory in megabytes (MiB): the value set by SetSystemMemorySize, else the
/// machine's own (MemTotal of /proc/meminfo; 0 when it cannot be read).
int SystemMemorySize();
/// Fixes the answer (tests); nullopt goes back to the machine's.
void SetSystemMemorySize(std::optional<int> megabytes);

}  // namespace engine
