#pragma once
// The master pass: a weekly season of reward tiers paid for with sticks (one for every plank that
// falls out of a board). Sticks fill the tiers one after another; each reached tier offers a free
// and a paid reward, both claimable by every player, and the season's whole total opens a bank
// bonus of golden screws. When the season's end passes, the claims and the stick total start over
// and a new seven-day season begins.
//
// One long-lived object: the first made becomes Instance() and survives scene loads; a later copy
// destroys its own object. It owns two panels, children of its first child: the full pass (tiers
// in a scroll view, claim buttons, the season timer, the bank) and the short stick-collection
// panel the level end shows, in which the level's sticks fly one by one onto a bar.
//
// Tier arithmetic: with needs d0, d1, ... (each counted after the tiers before it) the tier in
// progress is the first i at which the sticks left after taking d0 .. d(i-1) from the total T are
// at most di; those left-over sticks are the progress in it. Every tier below it is reached. A
// tier whose need is met exactly is full but not yet reached; one more stick reaches it. A total
// beyond the sum of all needs reaches every tier; the last one then shows full.
//
// Persisted: "Sticks" (the total, through the profile), "MasterPassStartingDate" (the season's
// END, in the fixed local form), "MasterPassRewardFree<i>" / "MasterPassRewardPaid<i>" (0 locked,
// 1 claimable, 2 claimed) and "BankRewardClaimed". A claim and its currency reach the save
// together, in one write, as the claim is pressed; the fly-in that follows only shows it, so a
// kill during the flight neither loses the currency nor leaves the claim unmarked.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "game/flow/singleton_persistent.hpp"
#include "game/menu/menu_features.hpp"
#include "game/profile/reward_type.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class MainMenuManager;
class MasterPassElements;
class TicketAnim;

/// One tier of the season.
struct MasterPassReward {
    /// Sticks that complete this tier, counted after the tiers before it; at least 1.
    int noOfSticksRequired = 1;
    RewardType freeRewardType = RewardType::GoldScrew;
    engine::SpritePtr freeRewardIcon;
    int freeRewardAmount = 0;
    RewardType paidRewardType = RewardType::GoldScrew;
    engine::SpritePtr paidRewardIcon;
    int paidRewardAmount = 0;
};

class MasterPass : public SingletonPersistent<MasterPass>, public MasterPassApi {
  public:
    static constexpr const char* masterPassStartingDateKey = "MasterPassStartingDate";
    static constexpr const char* kFreeKeyPrefix = "MasterPassRewardFree";
    static constexpr const char* kPaidKeyPrefix = "MasterPassRewardPaid";
    static constexpr const char* kBankClaimedKey = "BankRewardClaimed";
    /// Golden screws of the bank bonus.
    static constexpr int kBankBonus = 50;
    /// The state of the animator on destStickImage that the landing of each stick restarts.
    static constexpr const char* kPunchState = "Punch";

    /// The registered pass, or nullptr. Never makes one: callers test it first.
    static MasterPass* Instance();
    /// Points the main menu's lookup at Instance().
    static void InstallMenuLookup();

    // --- scene data ---------------------------------------------------------------------------
    /// The season's tiers; at least as many as there are tier views under `content`.
    std::vector<MasterPassReward> rewards;
    /// Lowest NormalLevelNumber at which the pass opens.
    int _requiredLevelTounlock = 0;

    // Full panel.
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> lvlText;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> timeLeftText;
    /// Parent of the tier views, in tier order.
    engine::Ref<engine::SceneObject> content;
    engine::Ref<engine::Image> bonusFillBar;
    engine::Ref<engine::Text> bonusProgressText;
    engine::Ref<engine::Text> bonusRewardAmount;
    engine::Ref<engine::Button> bonusBankClaimBtn;
    engine::Ref<engine::SceneObject> freeUnclaimedObj;
    engine::Ref<engine::SceneObject> paidUnclaimedObj;
    engine::Ref<engine::Text> freeUnclaimedText;
    engine::Ref<engine::Text> paidUnclaimedText;
    engine::Ref<engine::Button> masterPassPanelCloseBtn;
    engine::Ref<engine::Text> blueTicketText;
    engine::Ref<engine::Text> silverTicketText;
    engine::Ref<engine::Text> screwText;
    engine::Ref<TicketAnim> ticketAnimRef;
    /// The menu whose balances follow the claims; none outside the menu scene.
    engine::Ref<MainMenuManager> mainMenuManagerRef;

    // Short panel.
    engine::Ref<engine::Image> progressFillerBar;
    engine::Ref<engine::Text> progressTextInGame;
    engine::Ref<engine::Text> levelPrgressText;
    engine::Ref<engine::Text> totalSticksText;
    /// The stick picture at the bar's end; an animator on its object plays kPunchState.
    engine::Ref<engine::Image> destStickImage;
    /// Where flying sticks appear.
    engine::Ref<engine::SceneObject> startAniPos;
    /// One flying stick.
    engine::Prefab stickTemplate;
    engine::Ref<engine::AudioSource> sfxSource;
    std::shared_ptr<const engine::AudioClip> cardAppear;

    // --- run-time values ----------------------------------------------------------------------
    /// T, the season's stick total in memory.
    int totalCollectedSticks = 100;
    /// Sticks handed over by the level end and not yet added.
    int currentCollectedSticks = 0;
    /// Index of the tier in progress (the last tier once every tier is reached).
    int currentLevel = 0;
    /// Progress inside the tier in progress at the last refresh.
    int previousCollectStick = 0;
    /// Need of the tier the short panel shows.
    int currentRequiredSticks = 0;
    int freeUnclaimedCount = 0;
    int paidUnclaimedCount = 0;
    std::chrono::system_clock::time_point targetDateTime{};
    /// The tier views under `content`, in child order.
    std::vector<engine::Ref<MasterPassElements>> rewardsElements;

    // --- MasterPassApi ------------------------------------------------------------------------
    int requiredLevelTounlock() const override { return _requiredLevelTounlock; }
    /// Refreshes the currency texts, the whole pass too when `updateDatabase` is set, then shows
    /// or hides the full panel.
    void EnableMasterPassPanel(bool con, bool updateDatabase) override;

    /// With true: refreshes the pass and starts the flight of currentCollectedSticks. Shows or
    /// hides the short panel by `value`.
    void EnableShortStickCollectionPanal(bool value);
    /// The progress inside the tier in progress for the current T.
    int GetSticksForCurrentLevel() const;
    /// Writes the three balances into the pass's currency texts.
    void UpdateDataBase();
    /// Draws the short panel for `st` sticks flown so far in this collection.
    void UpdateShortPanel(int st);
    /// Recounts the claimable tiers and updates the badges.
    void UpdateUnclaimedStatus();
    /// The bank: its bar, its total and its claim button.
    void UpdateBonusStats();
    /// The season clock: the time left, and the season's end once it has passed.
    void UpdateTime();
    void GiveFreeReward(int index);
    void GivePaidReward(int index);
    /// The whole pass from the store and T.
    void Refresh();

    /// The number of tier views (n).
    int TierCount() const { return static_cast<int>(rewardsElements.size()); }
    /// The key of tier `index`'s free (paid) reward.
    static std::string FreeKey(int index);
    static std::string PaidKey(int index);

    /// Where T stands in the table of needs.
    struct TierPosition {
        /// Index of the tier in progress; every tier below it is reached. Equal to the number
        /// of tiers when T is beyond the sum of all needs.
        int reached = 0;
        /// Sticks inside the tier in progress (beyond the table: the last tier's need).
        int progress = 0;
    };
    static TierPosition Locate(const std::vector<int>& needs, int total);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    /// Reads the season's end; a missing or unreadable one starts a six-day season from now.
    void LoadSeasonEnd();
    /// The season is over: claims and totals back to zero, and a seven-day season from now.
    void ResetSeason();
    void UnclaimedBadges();
    void GiveReward(int index, bool paid);
    /// Starts the fly-in of `amount` of a currency to its counter, if the pass has an animator
    /// for it; the counters are refreshed when it lands. False when nothing flies.
    bool StartFlight(RewardType type, int amount);
    /// Brings the currency texts here and on the menu up to the balances.
    void AfterGrant();
    void ShowTimeLeft(std::chrono::seconds remaining);
    void ScrollToTierInProgress();
    std::vector<int> Needs() const;
    int Need(int tier) const;
    /// The tier index shown for a position (never past the last tier).
    int ShownTier(const TierPosition& at) const;
    engine::Routine StickFlight();
    /// Adds the running collection's sticks to the totals.
    void SettleFlight();

    engine::InvokeId m_clock = 0;
    engine::RoutineId m_flight = 0;
    bool m_flying = false;
    int m_flyingSticks = 0;
    /// Needs of tiers completed so far in the running collection.
    int m_completedInFlight = 0;
};

}  // namespace game
