#pragma once
// Dates that the live features keep in the store (a claim time, a season's or a race's end). Every
// one is written in the one fixed local form "yyyy-MM-dd HH:mm:ss", whatever the device's language
// or region, so a player who changes them keeps their calendar.

#include <chrono>
#include <optional>
#include <string_view>

namespace game {

using StoredTimePoint = std::chrono::system_clock::time_point;

/// The time stored under `key`. An absent key is nullopt; so is a stored text that does not read
/// as the fixed form, which also logs one warning naming the key (the entry is left as it is, so
/// the caller decides whether to overwrite it).
std::optional<StoredTimePoint> LoadStoredTime(std::string_view key);
/// Stores `t` under `key` in the fixed form (the string writer flushes).
void SaveStoredTime(std::string_view key, StoredTimePoint t);

}  // namespace game
