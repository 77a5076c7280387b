#include "engine/automation/engine_commands.hpp"

#include "engine/automation/script_driver.hpp"

namespace engine {

void RegisterEngineScriptCommands(ScriptDriver& driver) {
    // Each engine module that serves scripts adds its registration call here.
    (void)driver;
}

}  // namespace engine
