#pragma once
// Script commands and print targets of the start-up:
//   app background | foreground   the game goes to the background (its window minimised) or
//                                 comes back, as the window's events would say
//   network online | offline      the device reports a connection or none from now on
//   print consent-status          what the consent service holds ("Required", "Obtained"...)
//   print consent-forms           how many consent forms the stand-in has shown
//   print opened-addresses        the addresses handed to the desktop so far, in order
//   print splash-wait             the splash's length in seconds, as the ad settings hold it

namespace engine {
class ScriptDriver;
}

namespace game {

void RegisterStartupScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
