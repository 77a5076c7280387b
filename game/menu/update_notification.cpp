/*
 * Checks the remote version when the menu starts and answers the notice's two buttons, with a
 * static flag that outlives the menu scene.
 */
#include "game/menu/update_notification.hpp"

#include "engine/device/address_opener.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"

namespace game {
namespace {

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(MenuAudioClips::Default);
}

}  // namespace

void UpdateNotification::Start() {
    if (isShown) return;
    RemoteConfigManager* config = RemoteConfigManager::Instance().Get();
    if (!config) return;
    // With currentVersion 12, a remote 12 shows nothing and 13 shows the notice. Without a notice
    // isShown stays false, so the next Start checks again.
    if (currentVersion < config->GetRemoteConfigIntegerValue(AD_Placeholders::appVersion)) {
        ShowPanel(updatePanel, true);
        isShown = true;
    }
}

void UpdateNotification::UpdateNow() {
    ClickSound();
    ShowPanel(updatePanel, false);
    isShown = true;
    engine::OpenAddress(StorePage());
}

void UpdateNotification::CancelUpdate() {
    ShowPanel(updatePanel, false);
    ClickSound();
}

}  // namespace game
