#pragma once
// The main menu's scene references, in four groups. Every field is set by the scene builder and
// may be absent; the menu skips what is not there.

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

struct AllMenuTexts {
    /// The menu's balances.
    engine::Ref<engine::Text> goldScrew;
    engine::Ref<engine::Text> silverCard;
    engine::Ref<engine::Text> blueCard;
    /// The currency store's balances.
    engine::Ref<engine::Text> storeGoldScrew;
    engine::Ref<engine::Text> storeSilverCard;
    engine::Ref<engine::Text> storeBlueCard;
};

struct AllMenuPanels {
    engine::Ref<engine::SceneObject> mainMenu;
    /// The no-connection notice.
    engine::Ref<engine::SceneObject> NetPanel;
};

/// A button's lock label is its first child (an object with a text somewhere inside it); the
/// trophy league button's second child is its attention indicator.
struct AllMenuButtons {
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> dailyQuest;
    engine::Ref<engine::Button> skinStore;
    engine::Ref<engine::Button> Store;
    engine::Ref<engine::Button> masterPass;
    engine::Ref<engine::Button> spinner;
    engine::Ref<engine::Button> ballonRace;
    engine::Ref<engine::Button> dailyReward;
    engine::Ref<engine::Button> Setting;
    engine::Ref<engine::Button> trophyLeagueBtn;
    engine::Ref<engine::Button> blueTicketStore;
    engine::Ref<engine::Button> silverTicketStore;
    engine::Ref<engine::Button> screwTStore;
    engine::Ref<engine::Button> currencyStoreClose;
    engine::Ref<engine::Button> ballonRaceJoinCloseBtn;
    engine::Ref<engine::Button> ballonRacePanelCloseBtn;
    engine::Ref<engine::Button> screwRaceJoinCloseBtn;
    engine::Ref<engine::Button> screwRacePanelCloseBtn;
};

struct AllMenuExtras {
    engine::Ref<engine::SceneObject> loadingScreen;
    /// Its fill amount runs from 0 to 1 while the next scene loads.
    engine::Ref<engine::Image> loadingBar;
    /// The background picture.
    engine::Ref<engine::Image> menuBg;
    /// The mark on the race button.
    engine::Ref<engine::SceneObject> raceFinishIndicator;
    /// The race button as a whole.
    engine::Ref<engine::SceneObject> raceBtnObject;
    engine::Ref<engine::Image> raceBtnImage;
    engine::Ref<engine::Text> raceBtnText;
    engine::Ref<engine::SceneObject> ballonRaceSprite;
    engine::Ref<engine::SceneObject> ScrewRaceSprite;
};

struct MenuUI {
    AllMenuTexts mTexts;
    AllMenuPanels mPanels;
    AllMenuButtons mButtons;
    AllMenuExtras mExtras;
};

}  // namespace game
