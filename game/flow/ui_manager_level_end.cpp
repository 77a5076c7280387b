// The gameplay screen's level end: the tick and reload after the normal part, the completion
// panel and its hand-over to the level chest, the failure panel and buying time. Features the
// sequence talks to (races, the trophy league, the master pass) are tested for and skipped,
// with their waits, when they are absent or not yet open.

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_placeholders.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_end_show.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/live/complete_chest.hpp"
#include "game/live/master_pass.hpp"
#include "game/menu/menu_features.hpp"
#include "game/live/race_manager.hpp"
#include "game/live/lucky_spin_manager.hpp"
#include "game/live/players_manager.hpp"
#include "game/live/trophy_league.hpp"
#include "game/live/trophy_league_prefs.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"
#include "game/profile/skin_unlock_levels.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/level_references_setter.hpp"

namespace game {
namespace {

using Clip = GameplayAudioClips;

/// Badges a completed level adds while a trophy league runs.
constexpr int kLeagueBadgesPerLevel = 10;

std::string Word(WordIDs id) {
    return engine::Texts().Text(WordIdName(id));
}

void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool active) {
    if (button) button->Owner()->SetActive(active);
}

void PlayGameSfx(Clip clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayGameSfx(clip);
}

void GameplayMusic(bool play) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayGameBg(play);
}

/// The race manager while a race runs; none otherwise.
RaceManager* RunningRace() {
    RaceManager* race = RaceManager::Instance();
    return race && RaceManager::isRaceStarted() ? race : nullptr;
}

/// Planks of the layout being played.
int PlankCount(ReferenceManager* registry) {
    LevelReferencesSetter* wiring = registry ? registry->levelReferencesSetter() : nullptr;
    BlocksReferencesSetter* blocks = wiring ? wiring->blocksReferencesSetter.Get() : nullptr;
    return blocks ? static_cast<int>(blocks->GetBlocks().size()) : 0;
}

/// The master pass exists and is open at the profile's level number.
bool PassOpen() {
    const MasterPass* pass = MasterPass::Instance();
    return pass && GameManager::NormalLevelNumber() >= pass->requiredLevelTounlock();
}

}  // namespace

// --- normal part won ----------------------------------------------------------------------------

void UIManager::OnSubLevelComplete() {
    if (failed || m_won) return;
    m_won = true;
    // A part the screen does not count as won (lost, or reported twice) gives the racers no draw.
    if (RaceManager* race = RunningRace()) race->UpdateCharacterLevel(false);
    StartCoroutine(subLevelComplete());
}

engine::Routine UIManager::subLevelComplete() {
    ApplyPlay();
    Show(tickPanel, true);
    GameplayMusic(false);
    PlayGameSfx(Clip::TickEffect);
    co_await engine::WaitForSeconds(winDelay * 0.5f);

    Show(tickPanel, false);
    Show(boardObj, false);
    if (levelManager) levelManager->enableCurrentLevelObj(false);
    Show(gamplayPanel, false);
    // The level manager has switched to the hard part already; no loading panel for it.
    engine::Engine::Current().LoadScene(currentScene);
}

// --- level won ----------------------------------------------------------------------------------

void UIManager::OnLevelComplete() {
    if (failed || completed) return;
    completed = true;
    StartCoroutine(LoadCompletePanel(winDelay));
}

engine::Routine UIManager::LoadCompletePanel(float panelTime) {
    ApplyPlay();
    GameManager::PlayNormalPartNext();
    GameplayMusic(false);
    PlayGameSfx(Clip::TickEffect);
    Show(tickPanel, true);
    const std::string levelEvent = "gameplay_lvl_completed_" + std::to_string(levelNo);
    FirebaseAnalytics::Event(levelEvent, levelEvent, "gameplay_completed");
    co_await engine::WaitForSeconds(panelTime * 0.5f);

    Show(tickPanel, false);
    collectedSticks = GameManager::CurrentCollectedSticks;
    GameManager::CurrentCollectedSticks = 0;
    if (levelManager) levelManager->enableCurrentLevelObj(false);
    Show(boardObj, false);
    if (uICanvas) uICanvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    if (screwSkinParent) {
        screwSkinParent->SetActive(true);
        // Skins 0 and 1 both show the first figure; child 0 is never shown.
        const std::size_t child =
            static_cast<std::size_t>(std::max(1, GameManager::CurrentCharacterSkin()));
        engine::Transform& figures = screwSkinParent->GetTransform();
        if (child < figures.ChildCount()) {
            figures.GetChild(child)->Owner()->SetActive(true);
        } else {
            engine::LogWarning("no screw character figure " + std::to_string(child));
        }
    }
    Show(confettiObj, true);
    PlayGameSfx(Clip::LevelComplete);
    PlayGameBtn(Clip::CharacterSfx);
    ShowButton(continueBtn, false);
    if (continueBtn) {
        continueBtn->onClick.AddListener(engine::WhileAlive(this, [](UIManager* self) {
            PlayGameBtn(Clip::NextContinue);
            if (self->uICanvas) {
                self->uICanvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
            }
            if (RaceManager* race = RunningRace()) race->EnableRaceStatusOPnCompletePanel(false);
            if (TrophyLeaguePrefs::IsLeagueStarted()) {
                TrophyLeague* league = TrophyLeague::Instance();
                if (league && league->playersManager) league->playersManager->DisableWinStatusPanel();
            }
            ReferenceManager* registry = self->referenceManager.Get();
            if (CompleteChest* chest = registry ? registry->CompleteChest() : nullptr) {
                chest->Owner()->SetActive(true);
            } else {
                // Without a chest the game still goes on to the next level.
                self->OnNext();
            }
        }));
    }
    if (completeTimeText) {
        const TimeHandler* timer = Timer();
        completeTimeText->text = Word(WordIDs::IttakesID) + " " +
                                 (timer ? timer->GetSpendTime() : std::string("00:00")) + " " +
                                 Word(WordIDs::toCompleteID);
    }
    ActiveMainPanel(false, true, false);
    if (LevelEndShow* show = levelEndShow.Get()) {
        const TimeHandler* timer = Timer();
        const int stars = timer ? LevelEndShow::StarsFor(timer->startTime, timer->timer) : 3;
        // Counted up only what this level really grants: the sticks go to an open master pass,
        // the badges to a running league.
        show->Play(stars, PassOpen() ? collectedSticks : 0,
                   TrophyLeaguePrefs::IsLeagueStarted() ? kLeagueBadgesPerLevel : 0);
    }

    if (RaceManager* race = RunningRace()) {
        RaceManager::SetPlayerStartLevel(RaceManager::playerStartLevel() + 1);
        race->UpdateCharacterLevel(true);
        race->resetRankAssigning();
    }
    // The trophy league: its badges and 4 s trophy, while a league runs.
    if (TrophyLeaguePrefs::IsLeagueStarted()) {
        TrophyLeaguePrefs::SetPlayerBadges(
            SaturatingAdd(TrophyLeaguePrefs::PlayerBadges(), kLeagueBadgesPerLevel));
        TrophyLeague* league = TrophyLeague::Instance();
        if (league && league->playersManager) {
            league->playersManager->tropiesCollected = kLeagueBadgesPerLevel;
        }
        Show(trophyObj, true);
        // The badge says what this level earned while the trophies fly.
        if (trophyObj) {
            if (auto* count = trophyObj->GetComponentInChildren<engine::Text>(true)) {
                count->text = "+" + std::to_string(kLeagueBadgesPerLevel);
            }
        }
        EnableTrophyLeague();
        co_await engine::WaitForSeconds(4);
        if (trophyObj) {
            if (auto* count = trophyObj->GetComponentInChildren<engine::Text>(true)) count->text = "0";
        }
    }

    // Master pass: the level's sticks fly in once the pass is open to this player.
    if (PassOpen()) {
        TrophyLeagueApi* league = MenuFeatures::TrophyLeague();
        const bool leagueStarted = league && league->IsLeagueStarted();
        co_await engine::WaitForSeconds(leagueStarted ? panelTime * 0.5f : panelTime);
        if (MasterPass* pass = MasterPass::Instance()) {
            pass->currentCollectedSticks = collectedSticks;
            pass->EnableShortStickCollectionPanal(true);
        }
        co_await engine::WaitForSeconds(panelTime);
    }

    KVT_AdsManager::ShowInterstitial(AD_Placeholders::useGameplayInterstitial, false);
    co_await engine::WaitForSeconds(panelTime * 0.5f);

    ShowButton(continueBtn, true);
    UnlockCHaractersSkinsBasedOnLevels();
    // This setter flushes: the level just won (its counter, skins and chest) reaches the disk
    // with it, so a program killed on the completion panel keeps them.
    LuckySpinManager::SetSpinnerLevelsCompleted(
        SaturatingAdd(LuckySpinManager::SpinnerLevelsCompleted(), 1));
}

void UIManager::UnlockCHaractersSkinsBasedOnLevels() {
    const int n = GameManager::NormalLevelNumber();
    if (std::find(kCharacterUnlockLevels.begin(), kCharacterUnlockLevels.end(), n) ==
        kCharacterUnlockLevels.end()) {
        return;
    }
    GameManager::SetCharacterSkinUnlock(SaturatingAdd(GameManager::CharacterSkinUnlock(), 1));
    engine::Log("UnlockSkinByLevelComplete");
}

void UIManager::EnableTrophyLeague() {
    if (!TrophyLeaguePrefs::IsLeagueStarted()) return;
    TrophyLeague* league = TrophyLeague::Instance();
    if (league && league->playersManager) league->playersManager->OnLevelComplete();
}

// --- failure ------------------------------------------------------------------------------------

void UIManager::LevelFail() {
    // A part already won cannot be lost behind its tick or completion panel.
    if (failed || m_won || completed) return;
    failed = true;
    ApplyPlay();
    StartCoroutine(LoadFailPanel(1));
}

engine::Routine UIManager::LoadFailPanel(float panelTime) {
    GameplayMusic(false);
    const std::string levelEvent = "gameplay_lvl_failed_" + std::to_string(levelNo);
    FirebaseAnalytics::Event(levelEvent, levelEvent, "gameplay_failed");
    co_await engine::WaitForSeconds(panelTime);

    AssignFailedPanelData();
    PlayGameSfx(Clip::LevelFailed);
    ActiveMainPanel(false, false, true);
    ReferenceManager* registry = referenceManager.Get();
    if (LevelCompleteTrigger* trigger = registry ? registry->LevelCompleteTrigger() : nullptr) {
        collectedSticks = trigger->currentBlocks;
    }
    co_await engine::WaitForSeconds(2 * panelTime);
    // The master pass takes the planks that fell in this part.
    if (PassOpen()) {
        MasterPass* pass = MasterPass::Instance();
        pass->currentCollectedSticks = collectedSticks;
        pass->EnableShortStickCollectionPanal(true);
    }
    co_await engine::WaitForSeconds(panelTime);
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::useFailedInterstitial, false);
}

void UIManager::AssignFailedPanelData() {
    for (auto* b : {&useScrewToAddTimeBtn, &screwStoreTimeUpPanelBtn, &retryChallegeBtn,
                    &failedPanelcloseBtn}) {
        if (*b) (*b)->onClick.RemoveAllListeners();
    }
    UpdateDatabaseUI();
    const engine::Ref<UIManager> self(this);
    // The action and then the click in one listener: an action may rebind this very button.
    auto bind = [self](const engine::Ref<engine::Button>& button, void (UIManager::*action)()) {
        if (!button) return;
        button->onClick.AddListener(engine::WhileAlive(self, [action](UIManager* self) {
            (self->*action)();
            PlayGameBtn(Clip::Default);
        }));
    };
    bind(retryChallegeBtn, &UIManager::OnRestart);
    bind(failedPanelcloseBtn, &UIManager::OnHome);
    bind(useScrewToAddTimeBtn, &UIManager::AddRewardTimeOnTimeUp);
    if (screwStoreTimeUpPanelBtn) {
        screwStoreTimeUpPanelBtn->onClick.AddListener(engine::WhileAlive(self, [](UIManager* self) {
            self->EnableScrewStore(true);
            PlayGameBtn(Clip::Default);
        }));
    }
}

void UIManager::AddRewardTimeOnTimeUp() {
    const int balance = GameManager::GoldenScrews();
    if (balance < screwAmountToGainTime) {
        EnableScrewStore(true);
        return;
    }
    if (TimeHandler* timer = Timer()) timer->AddTime(timeToAdd);
    ShowPanel(levelFailPanel, false);
    ActiveMainPanel(true, false, false);
    // The hub stays in Fail; clearing the flag lets a later win count.
    failed = false;
    BeginPlay();
    GameManager::SetGoldenScrews(balance - screwAmountToGainTime);
    UpdateDatabaseUI();
    CompleteIfBoardIsClear();
}

void UIManager::CompleteIfBoardIsClear() {
    // The last plank may have landed after the time ran out; that completion was ignored then.
    // With the board already clear the bought time has nothing left to win: the part is won now.
    ReferenceManager* registry = referenceManager.Get();
    const LevelCompleteTrigger* trigger = registry ? registry->LevelCompleteTrigger() : nullptr;
    if (!trigger || trigger->targetBlocks <= 0 || trigger->currentBlocks < trigger->targetBlocks) {
        return;
    }
    GameController::changeGameState().Raise(HardPart() ? GameState::Complete
                                                     : GameState::SubComplete);
}

// --- revival and scene wiring -------------------------------------------------------------------

void UIManager::LevelRevive() {
    StartCoroutine(Revive(0, false));
}

engine::Routine UIManager::Revive(float panelTime, bool /*showAd*/) {
    co_await engine::WaitForSeconds(panelTime);
    ActiveMainPanel(true, false, false);
}

void UIManager::DisableReveiveBtn() {
    Show(reviveButtonFailPanel, false);
}

void UIManager::HideNoVideoObj() {
    ShowButton(noVideoObj, false);
}

// --- developer shortcuts ------------------------------------------------------------------------

void UIManager::TestLevelComplete() {
    GameManager::CurrentCollectedSticks =
        SaturatingAdd(GameManager::CurrentCollectedSticks, PlankCount(referenceManager.Get()));
    engine::Log("GameManager.CurrentCollectedSticks" +
                std::to_string(GameManager::CurrentCollectedSticks));
    GameController::changeGameState().Raise(HardPart() ? GameState::Complete
                                                     : GameState::SubComplete);
}

void UIManager::TestLevelFaild() {
    GameManager::CurrentCollectedSticks = PlankCount(referenceManager.Get());
    if (GameController* hub = referenceManager ? referenceManager->GameController() : nullptr) {
        hub->ChangeGameState(GameState::Fail);
    }
}

}  // namespace game
