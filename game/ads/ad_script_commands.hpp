#pragma once
// Script commands and print targets of the two ad networks and what the player sees of them:
//   ad close | skip | finish    press the open ad's close button (fails while it is not shown),
//                               leave the open ad at once, or play it to its end
//   ad fill NET FORMAT RATE     set a stand-in network's fill rate of a format (0 to 1)
//   ad mrec | hide-mrec NETWORK show or hide a network's medium rectangle (admob or max)
//   ad rewarded-interstitial    ask the facade for a rewarded interstitial (its reward and skip
//                               actions log "RewardedInterRewardGiven" / "RewardedInterRewardSkip")
//   ad app-open                 ask the facade for an app-open ad
//   print ad-screen             the open full-screen ad, "max.rewarded"..., or null
//   print ad-close-button       whether the open ad's close button is shown
//   print ad-state:NET.FORMAT   a manager's state of a format ("admob.banner", "max.rewarded")
//   print ad-view:NET.FORMAT    whether a banner or medium rectangle is on screen
//   print ad-debugger:NET       how often the network's test-mode debugger was opened
//   print revenue-reports       how many ad revenue reports the attribution service received

namespace engine {
class ScriptDriver;
}

namespace game {

void RegisterAdScriptCommands(engine::ScriptDriver& driver);

}  // namespace game
