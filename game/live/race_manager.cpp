/*
 * Runs the race between the player and the computer racers, alternating a balloon and a screw
 * race. The flags, target and reward index live in the preferences, so a race survives a restart;
 * `raceType` is a copy of the stored kind, and Racers() depends on it. StartRace opens a race,
 * UpdateCharacterLevel advances it after play, and the clock fails it when time runs out. MyEnable
 * and the clock lead to EndRace, which shows a win or a loss; ClaimReward or OnFailPanelClose then
 * clears the state for the next race.
 */
#include "game/live/race_manager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/device/random.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/reward_type.hpp"

namespace game {
namespace {

constexpr const char* kStartedKey = "IsRaceStarted";
constexpr const char* kFailedKey = "isRaceFailed";
constexpr const char* kBallonKey = "isBallonRace";
constexpr const char* kWinByPlayerKey = "RaceWinByPlayer";
constexpr const char* kPlayerStartLevelKey = "playerStartLevel";
constexpr const char* kLevelsToWinKey = "LevelsToWinRace";
constexpr const char* kRewardIndexKey = "RewardIndex";
constexpr int kMinTarget = 3;
constexpr int kMaxTarget = 9;
/// The highest look a player's screw character maps to.
constexpr int kMaxPlayerLook = 17;
constexpr float kMoveSeconds = 1;

// `absent` answers only for a key that was never written; a stored 0 is false whatever the
// default.
bool GetFlag(const char* key, bool absent) {
    const engine::PrefsStore& prefs = engine::Prefs();
    return prefs.HasKey(key) ? prefs.GetInt(key, 0) != 0 : absent;
}

void SetFlag(const char* key, bool value) { engine::Prefs().SetInt(key, value ? 1 : 0); }

bool RaceFailed() { return GetFlag(kFailedKey, false); }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return PanelPop::IsShown(object.Get());
}

std::string Word(WordIDs id) { return engine::Texts().Text(WordIdName(id)); }

void SendEvent(const char* name) { FirebaseAnalytics::Event(name, name, name); }

}  // namespace

// --- properties ---------------------------------------------------------------------------------

bool RaceManager::isRaceStarted() { return GetFlag(kStartedKey, false); }
void RaceManager::SetIsRaceStarted(bool value) { SetFlag(kStartedKey, value); }
bool RaceManager::isRaceFailed() { return RaceFailed(); }
void RaceManager::SetIsRaceFailed(bool value) { SetFlag(kFailedKey, value); }
// Reads true before anything is stored, so the first race is the balloon race.
bool RaceManager::isBallonRace() { return GetFlag(kBallonKey, true); }
void RaceManager::SetIsBallonRace(bool value) { SetFlag(kBallonKey, value); }
// Reads true when absent, and both UpdateTime and EndRace treat true as a won race. StartRace
// therefore writes false before the clock starts; otherwise the time would never run out.
bool RaceManager::RaceWinByPlayer() { return GetFlag(kWinByPlayerKey, true); }
void RaceManager::SetRaceWinByPlayer(bool value) { SetFlag(kWinByPlayerKey, value); }
int RaceManager::playerStartLevel() { return engine::Prefs().GetInt(kPlayerStartLevelKey, 0); }
void RaceManager::SetPlayerStartLevel(int value) {
    engine::Prefs().SetInt(kPlayerStartLevelKey, value);
}
int RaceManager::LevelsToWinRace() {
    // The target divides the track; a damaged entry must not make it zero.
    return std::clamp(engine::Prefs().GetInt(kLevelsToWinKey, kMinTarget), kMinTarget, kMaxTarget);
}
void RaceManager::SetLevelsToWinRace(int value) { engine::Prefs().SetInt(kLevelsToWinKey, value); }
int RaceManager::RewardIndex() { return engine::Prefs().GetInt(kRewardIndexKey, 0); }
void RaceManager::SetRewardIndex(int value) { engine::Prefs().SetInt(kRewardIndexKey, value); }

RaceManager* RaceManager::Instance() {
    if (!instance) {
        // Finds a manager in the scene when one is asked for before its Awake has run.
        if (RaceManager* found = engine::FindObjectOfType<RaceManager>()) instance = found;
    }
    return instance.Get();
}

void InstallRaceManagerLookup() {
    // Registers a function and not a pointer, so a manager that appears later is still found.
    MenuFeatures::SetRaceLookup([]() -> RaceManagerApi* { return RaceManager::Instance(); });
}

// The choice follows `raceType`, not the stored flag. Code that flips the flag has to refresh
// `raceType` before it walks the racers of the next race.
const std::vector<engine::Ref<RaceCharacter>>& RaceManager::Racers() const {
    return raceType == RaceType::Screw ? screwRaceCharacters : ballonRaceCharacters;
}

// Returns a pointer into `Rewards`, or null when there are none. ClaimReward takes the reward's
// position from this pointer, so it has to stay an element of that list.
const ChestReward* RaceManager::CurrentReward() const {
    if (Rewards.empty()) return nullptr;
    // A cycle shortened since the index was stored starts over rather than reading past it.
    const int index = RewardIndex();
    return &Rewards[index >= 0 && static_cast<std::size_t>(index) < Rewards.size()
                        ? static_cast<std::size_t>(index)
                        : 0];
}

MainMenuManager* RaceManager::Menu() {
    // Searches again whenever the remembered menu is gone; the result is null while no menu
    // exists.
    if (!mainMenu) mainMenu = engine::FindObjectOfType<MainMenuManager>();
    return mainMenu.Get();
}

// Character numbers start at 1 and looks at 0, so character 5 is look 4. With 20 skins, character
// 25 would be 24 and is held at 17; with no skins the look is 0.
void RaceManager::RefreshPlayerSkin() {
    const int looks = static_cast<int>(skins.size());
    const int highest = std::min(kMaxPlayerLook, std::max(0, looks - 1));
    playerSelectedSkin = std::clamp(GameManager::CurrentCharacterSkin() - 1, 0, highest);
}

// --- creation -----------------------------------------------------------------------------------

void RaceManager::Awake() {
    // The base class settles which manager is the instance. A duplicate has to stop at the next
    // line, or it would run a second clock on the same stored race.
    SingletonPersistent<RaceManager>::Awake();
    if (instance.Get() != this) return;
    Menu();
    unlockedLevels = GameManager::NormalLevelNumber();
    // Set before StartClock, which can end an expired race at once and needs the right racers and
    // panels for it.
    raceType = isBallonRace() ? RaceType::Balloon : RaceType::Screw;
    RefreshPlayerSkin();
    ShowNames();
    // One walk over the longer of the two racer lists serves both lists and the rank images, so
    // each use checks its own bounds.
    for (std::size_t i = 0; i < std::max(ballonRaceCharacters.size(), screwRaceCharacters.size());
         ++i) {
        if (i < ballonRaceCharacters.size() && ballonRaceCharacters[i]) {
            ballonRaceCharacters[i]->ShowLook();
        }
        if (i < screwRaceCharacters.size() && screwRaceCharacters[i]) {
            screwRaceCharacters[i]->ShowLook();
        }
        if (i < rankImages.size() && i < rankSprites.size() && rankImages[i]) {
            rankImages[i]->sprite = rankSprites[i];
        }
    }
    if (failBtn) {
        // Cleared first so that one tap closes the panel once; a second close would flip the kind
        // of race back again.
        failBtn->onClick.RemoveAllListeners();
        failBtn->onClick.AddListener(engine::WhileAlive(this, [](RaceManager* self) {
            self->OnFailPanelClose();
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->PlayMenuBtn(MenuAudioClips::Default);
            }
        }));
    }
    if (isRaceStarted()) StartClock();
    ShowNextReward();
}

// Labels belong to the balloon racers by index; the walk stops at the shorter list.
void RaceManager::ShowNames() {
    for (std::size_t i = 0; i < ballonRaceCharacters.size() && i < nameText.size(); ++i) {
        RaceCharacter* racer = ballonRaceCharacters[i].Get();
        if (!racer || !nameText[i]) continue;
        // The player's stored name is the fixed "You"; the label says it in the player's language.
        nameText[i]->text = racer->isPlayer ? Word(WordIDs::YouID) : racer->characterName();
    }
}

void RaceManager::ShowNextReward() {
    ShowReward(rewardIcon, rewardAmountText);
    ShowReward(screwJoinRewardIcon, screwJoinRewardAmount);
}

void RaceManager::ShowReward(const engine::Ref<engine::Image>& icon,
                             const engine::Ref<engine::Text>& amount) {
    const ChestReward* reward = CurrentReward();
    if (!reward) return;
    if (icon) icon->sprite = reward->rewardIcon;
    if (amount) amount->text = "X" + std::to_string(reward->rewardAmount);
}

// --- menu operations ----------------------------------------------------------------------------

void RaceManager::EnableRacePanels(bool con) {
    // The level is read afresh, as it may have risen since Awake. Below the unlock level the call
    // does nothing, so it does not hide a panel either.
    unlockedLevels = GameManager::NormalLevelNumber();
    if (unlockedLevels < unlockAfterLevelSetting) return;
    raceType = isBallonRace() ? RaceType::Balloon : RaceType::Screw;
    // Comes before SetUpRacePanels because it may end the race and open a finish panel, which that
    // method looks at before it shows the race panel.
    if (con) MyEnable();
    SetUpRacePanels(con);
}

RaceType RaceManager::GetRaceType() { return raceType; }

// True as soon as one racer of the current kind, computer or player, has reached the target.
// PlayerFinished asks the narrower question that decides a win.
bool RaceManager::IsRaceFinished() {
    const int target = LevelsToWinRace();
    for (const engine::Ref<RaceCharacter>& racer : Racers()) {
        if (!racer) continue;
        const int count = racer->noOfCompletedLevels();
        if (count >= target) {
            engine::Log(racer->Owner()->Name() + " : " + std::to_string(count));
            return true;
        }
    }
    return false;
}

void RaceManager::MyEnable() {
    if (!isRaceStarted()) return;
    engine::Log("Enter_MyEnable");
    RefreshPlayerSkin();
    // Ranked before the walk below, since EndRace fills the podium from `rankedList`.
    AssignRanks();
    const int target = LevelsToWinRace();
    for (const engine::Ref<RaceCharacter>& ref : Racers()) {
        RaceCharacter* racer = ref.Get();
        if (!racer) continue;
        if (racer->isPlayer) {
            // The player can change the screw character in the middle of a race, so the look is
            // stored again each time.
            racer->SetSkin(playerSelectedSkin);
            racer->ShowLook();
        }
        MoveRacer(*racer, kMoveSeconds);
        if (racer->noOfCompletedLevels() >= target) {
            // EndRace decides for itself whether this settles anything: a computer racer at the
            // target is not enough.
            EndRace();
            break;
        }
        SendEvent(raceType == RaceType::Screw ? "screw_race_started" : "balloon_rise_started");
    }
}

// Shows or hides the panel that fits the state: the join panel before a race, the race panel
// during one. A race that has failed or in which a racer has finished is not shown again, even
// when `con` is true.
void RaceManager::SetUpRacePanels(bool con) {
    const std::string into = Word(WordIDs::WinID) + " " + std::to_string(LevelsToWinRace()) + " " +
                             Word(WordIDs::GamesinarowbeforetheopponentsandgetrewardsID);
    for (const engine::Ref<engine::Text>& text : winRaceIntoTexts) {
        if (text) text->text = into;
    }
    ShowNextReward();
    // The player's tag follows a language chosen since the names were written.
    ShowNames();
    const bool started = isRaceStarted();
    if (raceType == RaceType::Screw) {
        if (!started) {
            ShowPanel(screwJoinPanel, con);
        } else if (!con) {
            // Its close button must close it, shown or not.
            ShowPanel(screwRacePanel, false);
        } else if (!Shown(screwRacePanel) && !IsRaceFinished()) {
            ShowPanel(screwRacePanel, !RaceFailed());
        }
        return;
    }
    if (!started) {
        ShowPanel(ballonJoinPanel, con);
    } else if (!Shown(ballonFinishPanel)) {
        ShowPanel(ballonRacePanel, con && !RaceFailed() && !IsRaceFinished());
    }
}

// --- joining ------------------------------------------------------------------------------------

void RaceManager::StartRace() {
    // Set first, because MyEnable and StartClock both return at once while no race has started.
    SetIsRaceStarted(true);
    const auto end = engine::DeviceClock::Now() + std::chrono::minutes(kRaceMinutes);
    SaveStoredTime(kRaceEndTimeKey, end);
    // The clock counts to what was stored (whole seconds), so a restart shows the same time.
    m_endTime = LoadStoredTime(kRaceEndTimeKey);
    // Cleared before StartClock, whose first check would otherwise take the race as won.
    SetRaceWinByPlayer(false);
    RefreshPlayerSkin();
    SetNameAndSkin();
    const bool screw = raceType == RaceType::Screw;
    ShowPanel(screw ? screwRacePanel : ballonRacePanel, true);
    ShowPanel(screw ? screwJoinPanel : ballonJoinPanel, false);
    MyEnable();
    StartClock();
    for (const engine::Ref<RaceCharacter>& racer : Racers()) {
        // A mark left from an earlier race would keep that racer out of the first draw.
        if (racer) racer->isRankAssigned = false;
    }
}

// Name and look are drawn separately for each computer racer, so two racers can share either. The
// results are stored by the racer and are not drawn again until the next race.
void RaceManager::SetNameAndSkin() {
    const int looks = static_cast<int>(skins.size());
    for (const engine::Ref<RaceCharacter>& ref : Racers()) {
        RaceCharacter* racer = ref.Get();
        if (!racer) continue;
        if (racer->isPlayer) {
            racer->SetCharacterName(kPlayerName);
            racer->SetSkin(playerSelectedSkin);
        } else {
            // The drawn name is kept: a computer racer carries it for the whole race.
            const int name = engine::Random::Range(0, static_cast<int>(aiNames.size()));
            // With no names to draw from the racer gets an empty name, and the drawn index is not
            // used.
            racer->SetCharacterName(aiNames.empty() ? std::string() : aiNames[name]);
            racer->SetSkin(engine::Random::Range(0, looks));
        }
        racer->ShowLook();
    }
    ShowNames();
}

// --- progress -----------------------------------------------------------------------------------

void RaceManager::UpdateCharacterLevel(bool showStatusBar) {
    if (!isRaceStarted() || RaceFailed()) return;
    RefreshPlayerSkin();
    const std::vector<engine::Ref<RaceCharacter>>& racers = Racers();
    const int target = LevelsToWinRace();
    RaceCharacter* player = nullptr;
    for (const engine::Ref<RaceCharacter>& racer : racers) {
        if (racer && racer->isPlayer) player = racer.Get();
    }
    // Checked before anything is changed, so a race without a player leaves no half-made step.
    if (!player) {
        engine::LogWarning("RaceManager: the race has no player racer");
        return;
    }
    // Looks at the count from before this step, so the computer racers can still move in the step
    // in which the player finishes, and a tie is possible.
    if (player->noOfCompletedLevels() < target && !racers.empty()) {
        // One draw among all racers: the player or an already advanced racer moves no one.
        RaceCharacter* drawn =
            racers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(racers.size())))]
                .Get();
        // With five racers, one of them the player and two already advanced, two draws in five
        // move someone. The mark limits a racer to one step until resetRankAssigning clears it.
        if (drawn && !drawn->isPlayer && !drawn->isRankAssigned) {
            drawn->SetNoOfCompletedLevels(drawn->noOfCompletedLevels() + 1);
            drawn->isRankAssigned = true;
        }
    }
    // The player's count is a copy of the stored `playerStartLevel`, not a sum kept here, so
    // repeating the call does not advance the player twice.
    player->SetNoOfCompletedLevels(playerStartLevel());
    if (playerStartLevel() >= target) {
        // Marked apart from the loss below: when both flags stand, EndRace goes by this one and
        // the player takes the tie.
        SetRaceWinByPlayer(true);
        StopClock();
    }
    for (const engine::Ref<RaceCharacter>& ref : racers) {
        RaceCharacter* racer = ref.Get();
        if (!racer) continue;
        if (showStatusBar && !racer->isPlayer && racer->noOfCompletedLevels() >= target) {
            SetIsRaceFailed(true);
            break;
        }
        if (racer->isPlayer) racer->SetSkin(playerSelectedSkin);
    }
    // Called for both values, so the rows are up to date even when the panel stays hidden.
    ShowWinPanel(showStatusBar);
}

// Opens the next round of draws: until this runs, a racer that has moved once is not moved again.
void RaceManager::resetRankAssigning() {
    for (const engine::Ref<RaceCharacter>& racer : Racers()) {
        if (racer) racer->isRankAssigned = false;
    }
}

// --- status panel -------------------------------------------------------------------------------

void RaceManager::ShowWinPanel(bool showStatusBar) {
    const std::vector<engine::Ref<RaceCharacter>>& racers = Racers();
    const int target = LevelsToWinRace();
    for (std::size_t i = 0; i < racers.size() && i < raceStatsCard.size(); ++i) {
        RaceCharacter* racer = racers[i].Get();
        if (!racer) continue;
        const RaceStatsCard& row = raceStatsCard[i];
        const int look = racer->Skin();
        if (row.skin && look >= 0 && static_cast<std::size_t>(look) < skins.size()) {
            row.skin->sprite = skins[static_cast<std::size_t>(look)];
        }
        const int count = std::clamp(racer->noOfCompletedLevels(), 0, target);
        // The clamped count is stored, not just shown. With a target of 6, a count of 7 becomes 6,
        // the row reads "6/6" and the bar is full.
        racer->SetNoOfCompletedLevels(count);
        // The target is at least 3, so the division is safe from zero, and the float cast keeps 2
        // of 6 from becoming 0.
        if (row.fillBar) row.fillBar->SetFillAmount(static_cast<float>(count) / target);
        if (row.levelCompleted) {
            row.levelCompleted->text = std::to_string(count) + "/" + std::to_string(target);
        }
        SetActive(row.pointer, racer->isPlayer);
    }
    SetActive(statusPanel, showStatusBar);
}

void RaceManager::EnableRaceStatusOPnCompletePanel(bool con) { SetActive(statusPanel, con); }

// --- clock --------------------------------------------------------------------------------------

void RaceManager::StartClock() {
    // Keeps it to one clock however often this is called.
    StopClock();
    m_endTime = LoadStoredTime(kRaceEndTimeKey);
    const engine::Ref<RaceManager> self(this);
    // Writes the time at once; the repeating call starts only after a second.
    UpdateTime();
    // UpdateTime may have ended the race (an expired or unreadable end) and stopped the clock.
    if (!isRaceStarted() || RaceFailed()) return;
    m_clock = InvokeRepeating([self] {
        if (self) self->UpdateTime();
    }, 1, 1);
}

void RaceManager::StopClock() {
    if (m_clock != 0) CancelInvoke(m_clock);
    m_clock = 0;
}

// Counts whole minutes and drops the seconds: 5430 seconds give "1H30m" and 59 seconds give
// "0H0m". Hours are not split into days, so 90000 seconds read "25H0m". A passed end time counts
// as 0.
std::string RaceManager::TimeLeftText() const {
    if (!m_endTime) return "0H0m";
    const double seconds =
        std::chrono::duration<double>(*m_endTime - engine::DeviceClock::Now()).count();
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    return std::to_string(whole / 3600) + "H" + std::to_string(whole % 3600 / 60) + "m";
}

bool RaceManager::PlayerFinished() {
    for (const engine::Ref<RaceCharacter>& racer : Racers()) {
        if (racer && racer->isPlayer && racer->noOfCompletedLevels() >= LevelsToWinRace()) {
            return true;
        }
    }
    return false;
}

// Called by StartClock and then once a second. It refreshes the labels and, once the time is over,
// fails the race in a fixed order: flag, clock, panels.
void RaceManager::UpdateTime() {
    // A race the player has finished is won even when its result is taken after the end time
    // (the win shown, the program closed before the claim).
    if (RaceWinByPlayer() || PlayerFinished()) return;
    const std::string left = TimeLeftText();
    for (const engine::Ref<engine::Text>& text : timeLeftText) {
        if (text) text->text = left;
    }
    // No readable end time (LoadStoredTime has warned about a damaged one) ends the race as an
    // expired one would, rather than leaving it running for ever.
    const bool over = !m_endTime || *m_endTime - engine::DeviceClock::Now() <= std::chrono::seconds(0);
    if (!over) return;
    // EndRace tells a loss by this flag, so it has to be set before the call.
    SetIsRaceFailed(true);
    // Without the stop, each further second would show the fail panel and send its event again.
    StopClock();
    EndRace();
}

// --- end ----------------------------------------------------------------------------------------

void RaceManager::EndRace() {
    SetActive(statusPanel, false);
    const bool screw = raceType == RaceType::Screw;
    // The second condition gives a tie to the player, since UpdateCharacterLevel can have set both
    // flags in the same step.
    if (RaceFailed() && !RaceWinByPlayer()) {
        ShowPanel(screw ? screwRacePanel : ballonRacePanel, false);
        ShowPanel(failPanel, true);
        SendEvent(screw ? "screw_race_failed" : "balloon_rise_failed");
        return;
    }
    // A computer racer that finished during a sub-level does not settle the race: the player's
    // next completed level does (and may still tie, which the player wins). Until then there is
    // nothing to pay.
    if (!RaceWinByPlayer() && !PlayerFinished()) return;
    // Shows the reward that ClaimReward will pay, as the index moves on only there.
    ShowReward(screw ? screwRewardIcon : ballonRewardIcon,
               screw ? screwRewardAmount : ballonRewardAmount);
    SetPlayerStartLevel(0);
    ShowPanel(screw ? screwRacePanel : ballonRacePanel, false);
    ShowPanel(screw ? screwFinishPanel : ballonFinishPanel, true);
    // The racers' counts stay until the claim, so PlayerFinished still reports the win after this
    // flag is cleared, and UpdateTime does not let the race expire meanwhile.
    SetRaceWinByPlayer(false);
    SendEvent(screw ? "screw_race_completed" : "balloon_rise_completed");
    if (!screw) {
        engine::Log("end race");
        return;
    }
    const engine::Ref<engine::SceneObject>* podium[] = {&screw1stPos, &screw2ndPos, &screw3rdPos};
    // `rankedList` is the order AssignRanks made. With fewer than three racers the remaining
    // podium places keep their look.
    for (std::size_t place = 0; place < 3 && place < rankedList.size(); ++place) {
        if (*podium[place] && rankedList[place]) {
            ShowLookIn((*podium[place])->GetTransform(), rankedList[place]->Skin());
        }
    }
}

// --- claim and fail close -----------------------------------------------------------------------

void RaceManager::ResetCounts() {
    for (const auto* racers : {&ballonRaceCharacters, &screwRaceCharacters}) {
        for (const engine::Ref<RaceCharacter>& racer : *racers) {
            if (racer) racer->SetNoOfCompletedLevels(0);
        }
    }
}

// Pays the current reward and prepares the next race: the other kind, zero counts, a higher target
// and the next reward in the cycle. The menu is refreshed after the block, once the transaction
// object has closed.
void RaceManager::ClaimReward() {
    // The reward, the end of the race and the next race's settings land in one write.
    {
        const engine::PrefsStore::Transaction claim(engine::Prefs());
        // Only the stored flag changes here; `raceType` still names the finished race until it is
        // read again below.
        SetIsBallonRace(!isBallonRace());
        ResetCounts();
        // The target doubles with each claimed win and stops at the maximum: 3, 6, then 9 instead
        // of 12, and 9 from then on. A lost race leaves it unchanged.
        SetLevelsToWinRace(std::max(kMinTarget, std::min(kMaxTarget, 2 * LevelsToWinRace())));
        if (const ChestReward* reward = CurrentReward()) {
            const int amount = reward->rewardAmount;
            const std::string n = std::to_string(amount);
            // This switch only writes to the log; the payment for each type, gift boxes included,
            // is the GrantReward call below it.
            switch (reward->rewardType) {
                case RewardType::GoldScrew:
                    engine::Log("You have earn " + n + " goldscrews");
                    break;
                case RewardType::SilverTicket:
                    engine::Log("You have earn " + n + " silver tickets");
                    break;
                case RewardType::BlueTicket:
                    engine::Log("Blue ticket");
                    engine::Log("You have earn " + n + " blue tickets");
                    break;
                case RewardType::BgScreen:
                    engine::Log("Unlock BG");
                    engine::Log("You have unlock a new screen image");
                    break;
                case RewardType::ScrewSkin:
                    engine::Log("unlock screw");
                    engine::Log("You have unlock a new screw skin");
                    break;
                case RewardType::NutSkin:
                    engine::Log("You have unlock a new nut skin");
                    break;
                case RewardType::BoardSkin:
                    engine::Log("You have unlock a new board screen");
                    break;
                case RewardType::GiftBox1:
                case RewardType::GiftBox2:
                    break;
            }
            const bool currency = reward->rewardType == RewardType::GoldScrew ||
                                  reward->rewardType == RewardType::SilverTicket ||
                                  reward->rewardType == RewardType::BlueTicket;
            // A look reward opens one more look of its kind, whatever its amount says.
            GrantReward(reward->rewardType, currency ? amount : 1);
            // Counts on from the reward actually paid, not from the stored index. With 3 rewards,
            // a stored 7 pays the first one and stores 1; after the third the next would be 3,
            // which wraps to 0.
            const int next = static_cast<int>(reward - Rewards.data()) + 1;
            SetRewardIndex(static_cast<std::size_t>(next) >= Rewards.size() ? 0 : next);
        }
        ShowPanel(ballonFinishPanel, false);
        ShowPanel(screwFinishPanel, false);
        SetIsRaceStarted(false);
        // A tie is the player's win, but the settling walk has marked the race lost as well; left
        // standing, that mark would freeze the next race.
        SetIsRaceFailed(false);
        raceType = isBallonRace() ? RaceType::Balloon : RaceType::Screw;
        // Comes after the index has moved, so the join panels already offer the next reward.
        ShowNextReward();
        engine::Prefs().Flush();
    }
    if (MainMenuManager* menu = Menu()) {
        menu->UpdateRaceBtn();
        menu->UpdateUIEconomy();
    }
}

// Ends a lost race. As after a win the kind of race changes, but the target and the reward index
// stay, so the next race offers the same reward for the same number of levels.
void RaceManager::OnFailPanelClose() {
    {
        const engine::PrefsStore::Transaction close(engine::Prefs());
        SetIsRaceStarted(false);
        SetIsRaceFailed(false);
        SetIsBallonRace(!isBallonRace());
        raceType = isBallonRace() ? RaceType::Balloon : RaceType::Screw;
        // UpdateCharacterLevel copies this value into the player's count, so clearing the counts
        // alone would bring the old progress back.
        SetPlayerStartLevel(0);
        ResetCounts();
        ShowPanel(failPanel, false);
        engine::Prefs().Flush();
    }
    if (MainMenuManager* menu = Menu()) menu->UpdateRaceBtn();
}

// --- looks and ranks ----------------------------------------------------------------------------

void RaceManager::AssignRanks() {
    // A copy of the references, so the sort leaves the scene's racer order alone; labels and
    // status rows depend on that order by index.
    rankedList = Racers();
    // Highest count first; equal counts keep the racers' order.
    std::stable_sort(rankedList.begin(), rankedList.end(),
                     [](const engine::Ref<RaceCharacter>& a, const engine::Ref<RaceCharacter>& b) {
                         // An empty entry counts as -1 and sorts behind a racer with no completed
                         // level.
                         const int ca = a ? a->noOfCompletedLevels() : -1;
                         const int cb = b ? b->noOfCompletedLevels() : -1;
                         return ca > cb;
                     });
    // The sprite at index 0 belongs to the leader; racers beyond the sprites keep the image they
    // had.
    for (std::size_t place = 0; place < rankedList.size() && place < rankSprites.size(); ++place) {
        RaceCharacter* racer = rankedList[place].Get();
        if (racer && racer->rankImage) racer->rankImage->sprite = rankSprites[place];
    }
}

// Slides a racer along the track to the height that matches its count. Without both end points of
// the current kind it stays where it is.
void RaceManager::MoveRacer(RaceCharacter& racer, float duration) {
    const bool screw = raceType == RaceType::Screw;
    const engine::SceneObject* start = (screw ? screwStartPoint : ballonStartPoint).Get();
    const engine::SceneObject* finish = (screw ? screwFinishPoint : ballonFinishPoint).Get();
    if (!start || !finish) return;
    const float s = start->GetTransform().LocalPosition().y;
    const float f = finish->GetTransform().LocalPosition().y;
    const float d = std::abs(s - f);
    const float target = static_cast<float>(LevelsToWinRace());
    // Runs from -d at count 0 up to 0 at the target. With the start at -900, the finish at 0, a
    // target of 6 and a count of 2 this is 150 * 2 - 900 = -600. The clamp keeps the racer between
    // the two points when its count exceeds the target.
    const float y = std::clamp(d / target * static_cast<float>(racer.noOfCompletedLevels()) - d,
                               std::min(s, f), std::max(s, f));
    engine::Transform* t = &racer.GetTransform();
    engine::Tweens::KillTweensOf(*t);
    engine::Tweens::To<float>(
        racer.Owner(), [t] { return t->LocalPosition().y; },
        [t](const float& value) {
            // The position is read again at each step and only y is replaced, so the racer keeps
            // its own lane and depth.
            engine::Vec3 p = t->LocalPosition();
            p.y = value;
            t->SetLocalPosition(p);
        },
        y, duration);
}

}  // namespace game
