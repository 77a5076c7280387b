#pragma once
// The menu's notice that a newer version of the game is published: shown when the remote value
// "appVersion" is above the installed version number, at most once per run (whichever menu visit
// first finds the newer version). Its update button opens the game's page in the platform store.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class UpdateNotification : public engine::Component {
  public:
    /// Set once the notice has been shown in this run.
    static inline bool isShown = false;

    // --- scene data ---------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> updatePanel;
    /// The installed version number.
    int currentVersion = 0;
    /// The store's product page address, completed with the package identifier to give the
    /// game's page ("https://.../details?id=" + "com.example.game").
    std::string storePageAddress;
    std::string packageIdentifier;

    /// Shows the notice when it has not been shown yet in this run and the remote configuration
    /// publishes a higher version than `currentVersion`. Without a remote configuration there is
    /// no notice.
    void Start() override;

    /// The update button: click sound, hide the notice and open the store page. An address the
    /// engine refuses to open (anything but plain http(s)) opens nothing.
    void UpdateNow();
    /// The close button: hide the notice, click sound.
    void CancelUpdate();

    /// The address UpdateNow opens.
    std::string StorePage() const { return storePageAddress + packageIdentifier; }
};

}  // namespace game
