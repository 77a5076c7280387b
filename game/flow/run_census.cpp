/*
 * Gathers a snapshot of live engine counts and process memory, and offers it to scripts as JSON.
 * The counts come from the engine, two of its modules and the event system, the memory figures
 * from the allocator and from Linux's /proc. The print target chains the two public steps,
 * snapshot and then conversion, and nothing is kept between calls.
 */
#include "game/flow/run_census.hpp"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/tween/tween_manager.hpp"

// The sanitizers' allocator answers this when the program runs under one; malloc's own
// statistics do not see allocations that the sanitizer serves.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace game {
namespace {

std::int64_t HeapBytes() {
    // A weak symbol that nothing defines has a null address, so this test picks the sanitizer's
    // count only when one is linked in.
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
    return static_cast<std::int64_t>(mallinfo2().uordblks);
}

std::int64_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // Both values are in pages; the first, the total size, is read only to reach the second. A
    // failed read reports 0.
    if (!(statm >> pages >> resident)) return 0;
    // With 4096-byte pages the factor is 4, so 250 resident pages give 1000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

RunCensus TakeCensus(engine::Engine& engine) {
    RunCensus c;
    c.objects = static_cast<std::int64_t>(engine.ObjectCount());
    c.components = static_cast<std::int64_t>(engine.AllComponents().size());
    // The list can hold null entries, which are not live components: 10 entries with 2 null count
    // as 8.
    for (const engine::Component* component : engine.AllComponents())
        if (!component) --c.components;
    c.routines = static_cast<std::int64_t>(engine.RunningRoutineCount());
    c.invokes = static_cast<std::int64_t>(engine.PendingInvokeCount());
    // Without the module the count keeps its default of 0.
    if (auto* tweens = engine.GetModule<engine::TweenManager>())
        c.tweens = static_cast<std::int64_t>(tweens->ActiveCount());
    c.listeners = engine::LiveListenerCount();
    if (auto* dispatch = engine.GetModule<engine::ServiceDispatch>())
        c.serviceCalls = static_cast<std::int64_t>(dispatch->PendingCount());
    c.heapBytes = HeapBytes();
    c.rssKiB = ResidentKiB();
    return c;
}

nlohmann::json CensusJson(const RunCensus& c) {
    // A list whose elements are all pairs starting with a string becomes a JSON object; one entry
    // of another shape would make it an array.
    return {{"objects", c.objects},     {"components", c.components},
            {"routines", c.routines},   {"invokes", c.invokes},
            {"tweens", c.tweens},       {"listeners", c.listeners},
            {"serviceCalls", c.serviceCalls}, {"heapBytes", c.heapBytes},
            {"rssKiB", c.rssKiB}};
}

void RegisterCensusScriptCommands(engine::ScriptDriver& driver) {
    driver.AddPrintTarget("census", []() -> std::optional<nlohmann::json> {
        // The engine is looked up at each print, and the snapshot is complete before the JSON
        // allocates anything.
        return CensusJson(TakeCensus(engine::Engine::Current()));
    });
}

}  // namespace game
