/*
 * Registers one script command that either shifts the device clock by a signed number of seconds
 * or sets it to a parsed date and time. Its callback returns an empty string on success and a
 * message on failure.
 */
#include "engine/device/device_script_commands.hpp"

#include "engine/automation/script_driver.hpp"
#include "engine/device/device_clock.hpp"

namespace engine {

void RegisterDeviceScriptCommands(ScriptDriver& driver) {
    driver.AddCommand("clock", [](const ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1) return "clock needs \"yyyy-MM-dd HH:mm:ss\" or +SECONDS";
        const std::string& v = a[0];
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            double s = 0;
            // Only a plus is stripped: "+90" is parsed as "90", while "-90" keeps its sign.
            if (!ParseScriptNumber(v[0] == '+' ? std::string_view(v).substr(1) : v, s)) {
                return "bad clock offset '" + v + "'";
            }
            std::string why;
            if (!DeviceClock::Advance(s, &why)) return "clock " + v + ": " + why;
            return {};
        }
        std::string why;
        auto t = DeviceClock::Parse(v, &why);
        if (!t) return "bad clock time '" + v + "': " + why;
        DeviceClock::Set(*t);
        return {};
    });
}

}  // namespace engine
