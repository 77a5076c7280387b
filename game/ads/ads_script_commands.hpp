#pragma once
// Script print targets of the ads, analytics and remote configuration:
//   print events:NAME   how many analytics events named NAME the service has logged
//   print config:KEY    what the remote configuration lookup of KEY gives now (its kind's
//                       lookup; null without a manager or for a name that is no identifier)

namespace engine {
class ScriptDriver;
}

namespace game {

void RegisterAdsScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
