/*
 * Registers a script command that taps one key by queueing its press and release around frame
 * steps.
 */
#include "engine/input/input_script_commands.hpp"

#include "engine/automation/script_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_names.hpp"

namespace engine {

void RegisterInputScriptCommands(ScriptDriver& driver) {
    driver.AddCommand("key", [&driver](const ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1) return "key needs a key NAME (Escape, Space, a letter...)";
        const std::string name = NormalizeKeyName(a[0]);
        // Unknown names stop here, before anything is queued, although Input itself would keep
        // them as written.
        if (name.empty()) return "unknown key '" + a[0] + "'";
        Input& in = Input::Install(Engine::Current());
        in.Queue(InputEvent::KeyDown(name));
        // This step takes in the press, so the script's release lands in a later frame.
        driver.StepFrame();
        in.Queue(InputEvent::KeyUp(name));
        driver.StepFrame();
        return {};
    });
}

}  // namespace engine
