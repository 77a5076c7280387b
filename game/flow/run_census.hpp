#pragma once
/// What a long run holds at one moment: live scene objects and components, routines, delayed
/// calls, tweens, event subscriptions, service answers still on their way, and memory. A soak
/// takes it at the same point of every round; a count that keeps rising points at something that
/// outlives the scene or panel that made it. `print census` gives it as one JSON object.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
class ScriptDriver;
}  // namespace engine

namespace game {

struct RunCensus {
    std::int64_t objects = 0;
    std::int64_t components = 0;
    std::int64_t routines = 0;
    std::int64_t invokes = 0;
    std::int64_t tweens = 0;
    std::int64_t listeners = 0;
    std::int64_t serviceCalls = 0;
    /// Bytes the program holds on the heap now (the sanitizer's count when it runs under one).
    std::int64_t heapBytes = 0;
    /// The resident set of the process in KiB.
    std::int64_t rssKiB = 0;
};

RunCensus TakeCensus(engine::Engine& engine);
nlohmann::json CensusJson(const RunCensus& census);
/// `print census`.
void RegisterCensusScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
