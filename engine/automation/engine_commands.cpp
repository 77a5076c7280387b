#include "engine/automation/engine_commands.hpp"

#include "engine/automation/script_driver.hpp"
#include "engine/prefs/prefs_module.hpp"
#include "engine/ui/ui_script_commands.hpp"

namespace engine {

void RegisterEngineScriptCommands(ScriptDriver& driver) {
    // Each engine module that serves scripts adds its registration call here.
    RegisterPrefsScriptCommands(driver);
    RegisterUiScriptCommands(driver);
}

}  // namespace engine
