/*
 * Runs the main menu: Start shows the currencies, binds the buttons and begins two delayed
 * refreshes, for the race button and the trophy league indicator. After that, clicks drive
 * everything: feature buttons go through a level check to the interfaces held by MenuFeatures, and
 * PlayClick goes through a connection check to the routine that loads the gameplay scene. Labels
 * on the buttons are found by child position, so the order of a button's children matters.
 * Handlers that use the menu hold a Ref and test it before the call.
 */
#include "game/menu/main_menu_manager.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/device/reachability.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/menu/menu_features.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"

namespace game {
namespace {

std::string Word(WordIDs id) { return engine::Texts().Text(WordIdName(id)); }

// An unset reference is skipped, so a scene may leave out a text without breaking the others;
// SetActive below does the same for objects.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

/// Drops the button's run-time handlers and makes `action` its only one.
template <typename F>
void Rebind(const engine::Ref<engine::Button>& button, F action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

engine::SceneObject* Child(const engine::Button& button, std::size_t index) {
    // An index past the last child gives null: with one child, index 1 fails the test 1 > 1.
    // Callers check for it.
    engine::Transform& t = button.GetTransform();
    return t.ChildCount() > index ? t.GetChild(index)->Owner() : nullptr;
}

/// Below the requirement: the lock label says from which level the feature opens.
bool ShowLockIfBelow(const engine::Ref<engine::Button>& button, int requirement) {
    // The requirement itself is enough: with 10, level 9 is locked and level 10 passes. When it
    // passes, the label is left as it was.
    if (GameManager::NormalLevelNumber() >= requirement) return false;
    if (engine::Button* b = button.Get()) {
        if (engine::Text* text = LockLabelText(*b)) {
            text->text = Word(WordIDs::UnlockAfterLevelID) + " " + std::to_string(requirement);
        }
        if (engine::SceneObject* label = LockLabel(*b)) label->SetActive(true);
    }
    // Returned even when the button or its label is missing, so a scene without the label still
    // keeps the feature closed.
    return true;
}

}  // namespace

// The lock label is child 0 by convention; another object placed first under the button would be
// switched on and have its text overwritten instead.
engine::SceneObject* LockLabel(const engine::Button& button) { return Child(button, 0); }

engine::Text* LockLabelText(const engine::Button& button) {
    engine::SceneObject* label = LockLabel(button);
    return label ? label->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// --- start --------------------------------------------------------------------------------------

void MainMenuManager::Start() {
    UpdateUIEconomy();
    // Has to run before AddClickSounds, because Rebind clears a button's run-time handlers and
    // would take the sounds with it.
    WireButtons();
    UpdateBg();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayMenuBg(true);
        AddClickSounds();
    }
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    m_raceRefresh = StartCoroutine(RaceButtonRefresh());
    const engine::Ref<MainMenuManager> self(this);
    Invoke([self] {
        if (self) self->SetUpIndicator();
    }, 0.5f);
    KVT_AdsManager::ShowBanner();
}

void MainMenuManager::WireButtons() {
    const engine::Ref<MainMenuManager> self(this);
    AllMenuButtons& b = mUI.mButtons;
    Rebind(b.play, [self] {
        if (self) self->PlayClick();
    });
    Rebind(b.ballonRace, [self] {
        if (self) self->OpenRace();
    });
    // These four play their back sound here and have no entry in AddClickSounds; adding one would
    // play it twice. The sound comes even when there is no race to close.
    for (const engine::Ref<engine::Button>* close :
         {&b.ballonRaceJoinCloseBtn, &b.ballonRacePanelCloseBtn, &b.screwRaceJoinCloseBtn,
          &b.screwRacePanelCloseBtn}) {
        Rebind(*close, [] {
            PlayMenu(MenuAudioClips::BackBtn);
            if (RaceManagerApi* race = MenuFeatures::Race()) race->EnableRacePanels(false);
        });
    }
    Rebind(b.masterPass, [self] {
        if (self) self->OpenMasterPass();
    });
    Rebind(b.trophyLeagueBtn, [self] {
        if (self) self->OpenTrophyLeague();
    });
}

// Adds a sound beside whatever a button already does, replacing nothing, so a second call would
// double every sound.
void MainMenuManager::AddClickSounds() {
    AllMenuButtons& b = mUI.mButtons;
    const std::pair<const engine::Ref<engine::Button>*, MenuAudioClips> sounds[] = {
        {&b.play, MenuAudioClips::PlayBtn},
        {&b.dailyQuest, MenuAudioClips::DailyQuestBtn},
        {&b.skinStore, MenuAudioClips::SkinStoreBtn},
        {&b.Store, MenuAudioClips::StoreBtn},
        {&b.blueTicketStore, MenuAudioClips::StoreBtn},
        {&b.silverTicketStore, MenuAudioClips::StoreBtn},
        {&b.screwTStore, MenuAudioClips::StoreBtn},
        {&b.masterPass, MenuAudioClips::MasterPassBtn},
        {&b.spinner, MenuAudioClips::SpinnerWheelBtn},
        {&b.ballonRace, MenuAudioClips::BallonRaceBtn},
        {&b.dailyReward, MenuAudioClips::DailyRewardBtn},
        {&b.currencyStoreClose, MenuAudioClips::BackBtn},
        {&b.Setting, MenuAudioClips::SettingBtn},
    };
    for (const auto& [button, clip] : sounds) {
        // The clip is copied into the handler because the table is local and is gone by the time
        // of a click.
        if (*button) (*button)->onClick.AddListener([clip = clip] { PlayMenu(clip); });
    }
}

// --- operations ---------------------------------------------------------------------------------

void MainMenuManager::UpdateUIEconomy() {
    // Each count goes to two texts, the menu's and the store's. They are written only when this
    // runs, so it must be called again after a balance changes.
    const AllMenuTexts& t = mUI.mTexts;
    const std::string golden = std::to_string(GameManager::GoldenScrews());
    const std::string blue = std::to_string(GameManager::BlueCards());
    const std::string silver = std::to_string(GameManager::SilverCards());
    SetText(t.goldScrew, golden);
    SetText(t.storeGoldScrew, golden);
    SetText(t.blueCard, blue);
    SetText(t.storeBlueCard, blue);
    SetText(t.silverCard, silver);
    SetText(t.storeSilverCard, silver);
}

void MainMenuManager::UpdateBg() {
    engine::Image* bg = mUI.mExtras.menuBg.Get();
    // The empty check also protects the fallback to picture 0 below. With four pictures, skin 3
    // shows the last one, while 4 or -1 shows the first.
    if (!bg || bgSprites.empty()) return;
    const int skin = GameManager::CurrentBgSkin();
    // A stored choice with no picture (a save from a build with more backgrounds) shows the
    // first one rather than nothing.
    const bool known = skin >= 0 && static_cast<std::size_t>(skin) < bgSprites.size();
    bg->sprite = bgSprites[known ? static_cast<std::size_t>(skin) : 0];
}

void MainMenuManager::UpdateRaceBtn() {
    // An earlier refresh still in its half-second wait is stopped first; otherwise it would show
    // the button again while the new one is keeping it hidden.
    if (m_raceRefresh != 0) StopCoroutine(m_raceRefresh);
    m_raceRefresh = StartCoroutine(RaceButtonRefresh());
}

void MainMenuManager::loadMiniGame() {
    SetActive(mUI.mPanels.mainMenu, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBg(false);
    engine::Engine::Current().LoadScene(kMiniGameScene);
}

void MainMenuManager::PlayClick() {
    // Reachability matters only when CheckInternet asks for it. This exit leaves m_loading
    // untouched, so a later click can try again once there is a connection.
    if (KVT_AdsManager::CheckInternet() &&
        engine::InternetReachability() == engine::NetworkReachability::NotReachable) {
        ShowPanel(mUI.mPanels.NetPanel, true);
        return;
    }
    ShowPanel(mUI.mPanels.NetPanel, false);
    // Loading starts about 0.6 seconds after the click; without this guard, a second click in that
    // time would start a second LoadGameplay.
    if (m_loading) return;
    m_loading = true;
    StartCoroutine(LoadGameplay());
}

void MainMenuManager::DisableRaceFinishIndicator() {
    SetActive(mUI.mExtras.raceFinishIndicator, false);
}

void MainMenuManager::SetUpIndicator() {
    engine::Button* button = mUI.mButtons.trophyLeagueBtn.Get();
    engine::SceneObject* indicator = button ? Child(*button, 1) : nullptr;
    if (!indicator) return;
    TrophyLeagueApi* league = MenuFeatures::TrophyLeague();
    // Lit when the league is unlocked but not started. With a requirement of 20, level 25 lights
    // it until a league starts, and level 19 does not. A missing league turns it off, and the test
    // order keeps the null pointer from being used.
    indicator->SetActive(league &&
                         GameManager::NormalLevelNumber() >= league->requiredLevelToUnlock() &&
                         !league->IsLeagueStarted());
}

// --- feature openings ---------------------------------------------------------------------------

void MainMenuManager::OpenRace() {
    RaceManagerApi* race = MenuFeatures::Race();
    if (!race) return;
    if (ShowLockIfBelow(mUI.mButtons.ballonRace, race->unlockAfterLevel())) return;
    race->EnableRacePanels(true);
}

void MainMenuManager::OpenMasterPass() {
    MasterPassApi* pass = MenuFeatures::MasterPass();
    if (!pass) return;
    if (ShowLockIfBelow(mUI.mButtons.masterPass, pass->requiredLevelTounlock())) return;
    pass->EnableMasterPassPanel(true, false);
}

void MainMenuManager::OpenTrophyLeague() {
    TrophyLeagueApi* league = MenuFeatures::TrophyLeague();
    if (!league) return;
    // Played before the lock check, so a locked button is heard too. This button has no entry in
    // AddClickSounds.
    PlayMenu(MenuAudioClips::SkinStoreBtn);
    if (ShowLockIfBelow(mUI.mButtons.trophyLeagueBtn, league->requiredLevelToUnlock())) return;
    league->LeagueMenuBtn();
    if (engine::Button* button = mUI.mButtons.trophyLeagueBtn.Get()) {
        // Hidden for now only; the next SetUpIndicator decides afresh from the league's state.
        if (engine::SceneObject* indicator = Child(*button, 1)) indicator->SetActive(false);
    }
}

// --- routines -----------------------------------------------------------------------------------

engine::Routine MainMenuManager::RaceButtonRefresh() {
    const AllMenuExtras& x = mUI.mExtras;
    SetActive(x.raceBtnObject, false);
    co_await engine::WaitForSeconds(0.5f);
    // Race state is read after the wait, not before it. With no race manager the routine ends here
    // and the button stays hidden.
    RaceManagerApi* race = MenuFeatures::Race();
    if (!race) co_return;
    const RaceType type = race->GetRaceType();
    SetActive(x.ballonRaceSprite, type == RaceType::Balloon);
    SetActive(x.ScrewRaceSprite, type == RaceType::Screw);
    if (type == RaceType::Balloon) SetText(x.raceBtnText, Word(WordIDs::BalloonRiseID));
    if (type == RaceType::Screw) SetText(x.raceBtnText, Word(WordIDs::ScrewRaceID));
    // A finished or failed race sets the mark at any level; otherwise the level decides. With an
    // unlock level of 15, level 15 is marked, and level 8 only after a race has ended.
    const bool mark = race->IsRaceFinished() || race->isRaceFailed() ||
                      GameManager::NormalLevelNumber() >= race->unlockAfterLevel();
    SetActive(x.raceFinishIndicator, mark);
    SetActive(x.raceBtnObject, true);
}

engine::Routine MainMenuManager::LoadGameplay() {
    const AllMenuExtras& x = mUI.mExtras;
    SetActive(x.loadingScreen, true);
    // The bar runs from empty to full in the same 0.5 seconds as the wait below. It shows elapsed
    // time, not load progress: LoadScene is called only after it is full.
    if (engine::Image* bar = x.loadingBar.Get()) {
        bar->SetFillAmount(0);
        engine::Tweens::To<float>(
            bar, [bar] { return bar->FillAmount(); },
            [bar](const float& v) { bar->SetFillAmount(v); }, 1.0f, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true);
    }
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBg(false);
    KVT_AdsManager::HideBanner();
    co_await engine::WaitForSecondsRealtime(0.1f);
    engine::Engine::Current().LoadScene(kGameplaySceneName);
}

}  // namespace game
