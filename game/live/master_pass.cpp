// Sections: instance and creation - refresh and tier arithmetic - claims and the bank - the season
// clock - the short panel and the stick flight.

#include "game/live/master_pass.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/animator.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/live/master_pass_elements.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"
#include "game/profile/stored_time.hpp"
#include "game/store/ticket_anim.hpp"

namespace game {
namespace {

using namespace std::chrono_literals;

// Applies when no readable season end is stored; a season begun by ResetSeason lasts kSeason
// instead.
constexpr auto kFirstSeason = std::chrono::hours(24 * 6);
constexpr auto kSeason = std::chrono::hours(24 * 7);
/// Seconds of real time.
constexpr float kBarSeconds = 0.15f;
constexpr float kStickFlightSeconds = 0.125f;
// Slightly longer than the flight, so a stick is due to land before the next one leaves, and the
// last before the collection is settled. A shorter interval would let a landing redraw the panel
// from a base that already includes those sticks.
constexpr float kStickInterval = 0.1251f;
constexpr int kMostSticksFlown = 10;

// Stored as plain integers under each tier's two keys, so renumbering would change the meaning of
// existing saves. Refresh moves Locked to Claimable, GiveReward moves Claimable to Claimed, and
// ResetSeason puts both keys back to Locked.
enum ClaimState : int { Locked = 0, Claimable = 1, Claimed = 2 };

// Like the helpers below, skips an unset reference, so a scene may leave a label, mark, button or
// bar unwired.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool active) {
    if (button) button->Owner()->SetActive(active);
}

// A whole of zero or less gives an empty bar instead of a division by zero. The result is not
// capped here: 90 of 60 gives 1.5.
float Fraction(int part, int whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

void SetFill(const engine::Ref<engine::Image>& image, float amount) {
    if (image) image->SetFillAmount(amount);
}

// Runs from the bar's present fill to `to`. The earlier tween on the same bar is killed first,
// otherwise two tweens would write different fills in the same frames.
void AnimateFill(const engine::Ref<engine::Image>& image, float to) {
    engine::Image* bar = image.Get();
    if (!bar) return;
    engine::Tweens::KillTweensOf(bar);
    engine::Tweens::To<float>(
        bar, [bar] { return bar->FillAmount(); },
        [bar](const float& v) { bar->SetFillAmount(v); }, to, kBarSeconds)
        .SetUpdate(true);
}

std::string Ratio(int part, int whole) {
    return std::to_string(part) + "/" + std::to_string(whole);
}

std::string TwoDigits(int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", i);
    return buffer;
}

// A key that was never written reads as Locked, so a new tier needs no entry in the save.
int Stored(const std::string& key) { return engine::Prefs().GetInt(key, Locked); }

// The null result doubles as the test for "not a currency": GiveReward grants and flies exactly
// the types named here, so adding a case also turns on paying for that type.
const char* CurrencyName(RewardType type) {
    switch (type) {
        case RewardType::GoldScrew:
            return "GoldScrew";
        case RewardType::SilverTicket:
            return "SilverTicket";
        case RewardType::BlueTicket:
            return "BlueTicket";
        default:
            return nullptr;
    }
}

void PlayMenuClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(MenuAudioClips::Default);
}

}  // namespace

// --- instance and creation ----------------------------------------------------------------------

MasterPass* MasterPass::Instance() { return Singleton<MasterPass>::instance.Get(); }

// The lambda asks for the instance at each call, so the lookup may be installed before the pass
// wakes.
void MasterPass::InstallMenuLookup() {
    MenuFeatures::SetMasterPassLookup([]() -> MasterPassApi* { return MasterPass::Instance(); });
}

// The tier's position is part of the key. Reordering or inserting tiers would therefore attach
// saved claims to other rewards.
std::string MasterPass::FreeKey(int index) { return kFreeKeyPrefix + std::to_string(index); }
std::string MasterPass::PaidKey(int index) { return kPaidKeyPrefix + std::to_string(index); }

void MasterPass::Awake() {
    SingletonPersistent<MasterPass>::Awake();
    // A second pass stops here, before it has a season end or any tiers; OnEnable and Update make
    // the same test.
    if (Instance() != this) return;
    LoadSeasonEnd();
    totalCollectedSticks = SaturatingAdd(GameManager::Sticks(), currentCollectedSticks);

    // The views are collected in child order, and that index ties together the view, its row in
    // `rewards` and its save keys. Children without the component are passed over and take no
    // index.
    rewardsElements.clear();
    if (engine::SceneObject* parent = content.Get()) {
        for (engine::Transform* child : parent->GetTransform().Children()) {
            if (auto* element = child->Owner()->GetComponent<MasterPassElements>()) {
                rewardsElements.emplace_back(element);
            }
        }
    }
    if (rewards.size() < rewardsElements.size()) {
        // The builder makes one view per tier; a shorter table would leave views without data.
        engine::LogError("MasterPass: " + std::to_string(rewardsElements.size()) +
                         " tier views but only " + std::to_string(rewards.size()) +
                         " tiers; the extra views are dropped");
        rewardsElements.resize(rewards.size());
    }
    for (std::size_t i = 0; i < rewardsElements.size(); ++i) {
        MasterPassElements* e = rewardsElements[i].Get();
        const MasterPassReward& r = rewards[i];
        if (e->freeRewardImage) e->freeRewardImage->sprite = r.freeRewardIcon;
        if (e->paidRewardImage) e->paidRewardImage->sprite = r.paidRewardIcon;
        SetText(e->freeRewardText, "x" + std::to_string(r.freeRewardAmount));
        SetText(e->paidRewardText, "x" + std::to_string(r.paidRewardAmount));
        // Tiers are labelled from zero with at least two digits: the first shows "00", the eighth
        // "07".
        SetText(e->indexText, TwoDigits(static_cast<int>(i)));
    }
    if (engine::Button* close = masterPassPanelCloseBtn.Get()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener(engine::WhileAlive(this, [](MasterPass* self) {
            if (self->mainMenuManagerRef) self->mainMenuManagerRef->UpdateUIEconomy();
            self->EnableMasterPassPanel(false, false);
            PlayMenuClick();
        }));
    }
}

void MasterPass::OnEnable() {
    // Refreshing a duplicate would still start a second season clock and wire the bank button to
    // the wrong object.
    if (Instance() == this) Refresh();
}

void MasterPass::Update() {
    // Developer shortcut: a level's worth of sticks at once.
    if (Instance() == this && engine::Input::GetKeyDown("P")) {
        // This raises just the amount waiting to be collected; the flight started below moves it
        // into the total and the save.
        currentCollectedSticks = SaturatingAdd(currentCollectedSticks, 35);
        EnableShortStickCollectionPanal(true);
    }
}

// Runs in Awake and at the start of each Refresh, so targetDateTime follows whatever end the save
// holds.
void MasterPass::LoadSeasonEnd() {
    if (std::optional<StoredTimePoint> end = LoadStoredTime(masterPassStartingDateKey)) {
        targetDateTime = *end;
        return;
    }
    // First launch, or an end this game cannot read: a short first season from now.
    targetDateTime = engine::DeviceClock::Now() + kFirstSeason;
    // The fallback has to be saved: without it each Refresh would find no end again and push the
    // season six days further on.
    SaveStoredTime(masterPassStartingDateKey, targetDateTime);
}

// --- refresh and tier arithmetic ----------------------------------------------------------------

std::vector<int> MasterPass::Needs() const {
    std::vector<int> needs;
    needs.reserve(rewardsElements.size());
    // Indexing `rewards` by view number relies on Awake having dropped the views that have no row.
    for (std::size_t i = 0; i < rewardsElements.size(); ++i) {
        needs.push_back(rewards[i].noOfSticksRequired);
    }
    return needs;
}

// An index outside the table needs 0 sticks, which Fraction then draws as an empty bar.
int MasterPass::Need(int tier) const {
    if (tier < 0 || tier >= TierCount()) return 0;
    return rewards[static_cast<std::size_t>(tier)].noOfSticksRequired;
}

// Walks the table, taking each tier's need off the total. With needs 10, 20 and 30, a total of 35
// passes 10 and 20 and returns tier 2 with 5 sticks; a total of 61 returns 3, the number of tiers,
// with progress 30.
MasterPass::TierPosition MasterPass::Locate(const std::vector<int>& needs, int total) {
    // 64 bits: a season's total and the needs' sum may both sit near the top of int's range.
    std::int64_t left = total;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        // An exactly filled tier still counts as in progress: with a first need of 10, a total of
        // 10 gives tier 0 with 10 sticks, and 11 gives tier 1 with 1. UpdateShortPanel steps at
        // the same boundary, so both must change together.
        if (left <= needs[i]) return {static_cast<int>(i), static_cast<int>(left)};
        left -= needs[i];
    }
    // Beyond the table every tier is reached; the last one stays full.
    return {static_cast<int>(needs.size()), needs.empty() ? 0 : needs.back()};
}

// Locate returns the tier count once the whole table is passed, which is no valid index; this
// holds it at the last tier, or at 0 when there are none.
int MasterPass::ShownTier(const TierPosition& at) const {
    return std::clamp(at.reached, 0, std::max(0, TierCount() - 1));
}

int MasterPass::GetSticksForCurrentLevel() const {
    return Locate(Needs(), totalCollectedSticks).progress;
}

// Rebuilds the pass from the save and totalCollectedSticks: unlocks reached tiers, wires and shows
// the buttons, recounts the badges and draws the tier in progress. It may run any number of times,
// since it sets states instead of adding to them.
void MasterPass::Refresh() {
    LoadSeasonEnd();
    freeUnclaimedCount = 0;
    paidUnclaimedCount = 0;
    const int n = TierCount();
    const TierPosition at = Locate(Needs(), totalCollectedSticks);
    currentLevel = ShownTier(at);

    const engine::Ref<MasterPass> self(this);
    for (int a = 0; a < n; ++a) {
        MasterPassElements* e = rewardsElements[static_cast<std::size_t>(a)].Get();
        if (!e) continue;
        const std::string freeKey = FreeKey(a), paidKey = PaidKey(a);
        if (a < at.reached) {
            // Only a Locked reward moves up, so one that has been claimed stays claimed however
            // often Refresh runs.
            if (Stored(freeKey) == Locked) engine::Prefs().SetInt(freeKey, Claimable);
            if (Stored(paidKey) == Locked) engine::Prefs().SetInt(paidKey, Claimable);
        }
        // Every tier's buttons are wired; a button only shows while its reward is claimable.
        if (engine::Button* b = e->freeClaimBtn.Get()) {
            // Refresh runs repeatedly on the same buttons; without this, each run would add one
            // more listener to every press.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self, a] {
                if (self) self->GiveFreeReward(a);
            });
        }
        if (engine::Button* b = e->paidClaimBtn.Get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self, a] {
                if (self) self->GivePaidReward(a);
            });
        }
        // Read back after the unlocking above, so a tier reached just now shows its button and
        // enters the count in this same run.
        const bool freeOpen = Stored(freeKey) == Claimable;
        const bool paidOpen = Stored(paidKey) == Claimable;
        freeUnclaimedCount += freeOpen;
        paidUnclaimedCount += paidOpen;
        ShowButton(e->freeClaimBtn, freeOpen);
        ShowButton(e->paidClaimBtn, paidOpen);
        SetActive(e->freeClaimedMark, Stored(freeKey) == Claimed);
        SetActive(e->paidClaimedMark, Stored(paidKey) == Claimed);
        SetActive(e->lockImage, !paidOpen);
        // The tier in progress is set to empty here and gets its real fraction after the loop.
        SetFill(e->progressBar, a < at.reached ? 1.0f : 0.0f);
    }
    UnclaimedBadges();

    if (n > 0) {
        const int need = Need(currentLevel);
        const int r = at.progress;
        const float fill = Fraction(r, need);
        SetFill(rewardsElements[static_cast<std::size_t>(currentLevel)]->progressBar, fill);
        SetFill(progressBar, fill);
        SetText(progressText, Ratio(r, need));
        SetText(lvlText, std::to_string(currentLevel));
        // The short panel counts a flight up from this value, so it must match the total from
        // before the flying sticks are added.
        previousCollectStick = r;
    }

    ShowTimeLeft(std::chrono::duration_cast<std::chrono::seconds>(
        targetDateTime - engine::DeviceClock::Now()));
    // One repeating timer serves the whole life of the object; later refreshes find the handle set
    // and start no second one.
    if (m_clock == 0) {
        m_clock = InvokeRepeating(
            [self] {
                if (self) self->UpdateTime();
            },
            1, 1);
    }
    UpdateBonusStats();
}

void MasterPass::UnclaimedBadges() {
    SetActive(freeUnclaimedObj, freeUnclaimedCount > 0);
    SetActive(paidUnclaimedObj, paidUnclaimedCount > 0);
    SetText(freeUnclaimedText, std::to_string(freeUnclaimedCount));
    SetText(paidUnclaimedText, std::to_string(paidUnclaimedCount));
}

// Recounts from the stored states alone. Unlike Refresh it unlocks nothing, so newly reached tiers
// do not appear through it.
void MasterPass::UpdateUnclaimedStatus() {
    freeUnclaimedCount = 0;
    paidUnclaimedCount = 0;
    for (int a = 0; a < TierCount(); ++a) {
        freeUnclaimedCount += Stored(FreeKey(a)) == Claimable;
        paidUnclaimedCount += Stored(PaidKey(a)) == Claimable;
    }
    UnclaimedBadges();
}

// Despite its name it writes nothing to the save; it draws the three balances held by GameManager.
void MasterPass::UpdateDataBase() {
    SetText(blueTicketText, std::to_string(GameManager::BlueCards()));
    SetText(silverTicketText, std::to_string(GameManager::SilverCards()));
    SetText(screwText, std::to_string(GameManager::GoldenScrews()));
}

// The panels are found by position: this object's first child holds them, with the full panel
// first and the short one second. Reordering those children in the scene would open the wrong
// panel. `updateDatabase` decides whether Refresh runs; the balances are redrawn either way.
void MasterPass::EnableMasterPassPanel(bool con, bool updateDatabase) {
    UpdateDataBase();
    if (updateDatabase) Refresh();
    engine::SceneObject* panels = Owner()->GetTransform().ChildCount() > 0
                                      ? Owner()->GetTransform().GetChild(0)->Owner()
                                      : nullptr;
    if (!panels || panels->GetTransform().ChildCount() == 0) return;
    engine::SceneObject* full = panels->GetTransform().GetChild(0)->Owner();
    // Has to be read before Show changes the state. A call on a panel that is already open then
    // leaves the player's scroll position alone.
    const bool opening = con && !PanelPop::IsShown(full);
    PanelPop::Show(full, con);
    if (opening) ScrollToTierInProgress();
}

void MasterPass::ScrollToTierInProgress() {
    engine::SceneObject* list = content.Get();
    engine::Transform* view = list ? list->GetTransform().Parent() : nullptr;
    auto* scroll = view ? view->Owner()->GetComponent<engine::ScrollRect>() : nullptr;
    // A single tier has nothing to scroll to, and the division by TierCount() - 1 below would be
    // by zero.
    if (!scroll || TierCount() < 2) return;
    // The list opens on the first reward waiting for its claim, else on the tier the player is
    // working on, rather than always on the first tier.
    int shown = currentLevel;
    for (int a = 0; a < TierCount(); ++a) {
        if (Stored(FreeKey(a)) == Claimable || Stored(PaidKey(a)) == Claimable) {
            shown = a;
            break;
        }
    }
    // Ends any leftover scrolling, which could otherwise carry the list away from the position set
    // next.
    scroll->StopMovement();
    // Position 1 is the top of the list and 0 the bottom. With 11 tiers, tier 0 gives 1, tier 3
    // gives 0.7 and tier 10 gives 0.
    scroll->SetVerticalNormalizedPosition(
        1.0f - static_cast<float>(shown) / static_cast<float>(TierCount() - 1));
}

// --- claims and the bank ------------------------------------------------------------------------

void MasterPass::GiveFreeReward(int index) { GiveReward(index, false); }
void MasterPass::GivePaidReward(int index) { GiveReward(index, true); }

// Checks the stored state, updates the view, starts the flight, then writes the claim and the
// grant. The counters are redrawn at the end, or by the flight's callback when one was started.
void MasterPass::GiveReward(int index, bool paid) {
    if (index < 0 || index >= TierCount()) return;
    const std::string key = paid ? PaidKey(index) : FreeKey(index);
    // A reward pays once: a second press before the button is gone finds it claimed.
    if (Stored(key) != Claimable) return;
    // A reference, so the lowering below changes the member that UnclaimedBadges reads.
    int& count = paid ? paidUnclaimedCount : freeUnclaimedCount;
    count = std::max(0, count - 1);
    UnclaimedBadges();
    MasterPassElements* e = rewardsElements[static_cast<std::size_t>(index)].Get();
    if (e) {
        ShowButton(paid ? e->paidClaimBtn : e->freeClaimBtn, false);
        SetActive(paid ? e->paidClaimedMark : e->freeClaimedMark, true);
    }

    const MasterPassReward& r = rewards[static_cast<std::size_t>(index)];
    const RewardType type = paid ? r.paidRewardType : r.freeRewardType;
    const int amount = paid ? r.paidRewardAmount : r.freeRewardAmount;
    // Looks and gift boxes are marked claimed and grant nothing.
    const bool currency = CurrencyName(type) != nullptr;
    const bool flying = currency && StartFlight(type, amount);
    {
        // The claimed mark and the currency belong in the same transaction: saved apart, an
        // interruption between them could leave a reward marked but unpaid, or paid and still
        // claimable.
        const engine::PrefsStore::Transaction claim(engine::Prefs());
        engine::Prefs().SetInt(key, Claimed);
        if (currency) {
            GrantReward(type, amount);
            engine::Log(std::string("Give ") + CurrencyName(type) + ": " + std::to_string(amount));
        }
        engine::Prefs().Flush();
    }
    UpdateBonusStats();
    // While the currency flies, its counters count up to the new balance by themselves.
    if (!flying) AfterGrant();
}

// Returns false when there is no animator, and the caller must then run AfterGrant itself.
// Otherwise AfterGrant comes from the callback, provided the pass still exists.
bool MasterPass::StartFlight(RewardType type, int amount) {
    TicketAnim* anim = ticketAnimRef.Get();
    if (!anim) return false;
    // The flight counts up from the balance before the grant, so it starts first; it only
    // shows the grant, which has reached the save by the time the first icon moves.
    anim->GiveReward(type, amount, [self = engine::Ref<MasterPass>(this)] {
        if (self) self->AfterGrant();
    });
    return true;
}

void MasterPass::AfterGrant() {
    UpdateDataBase();
    if (mainMenuManagerRef) mainMenuManagerRef->UpdateUIEconomy();
}

// With needs 10, 20 and 30, a total of 45 shows "45/60" and a bar at 0.75, and the bank opens at
// 60. The sum is built in 64 bits and cut to int's maximum, so a large table cannot wrap it.
void MasterPass::UpdateBonusStats() {
    std::int64_t sum = 0;
    for (const MasterPassReward& r : rewards) sum += r.noOfSticksRequired;
    const int s = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    SetText(bonusProgressText, Ratio(totalCollectedSticks, s));
    SetFill(bonusFillBar, Fraction(totalCollectedSticks, s));
    SetText(bonusRewardAmount, std::to_string(kBankBonus));
    const bool ready = totalCollectedSticks >= s && GameManager::GetValue(kBankClaimedKey, 0) == 0;
    // Shown exactly while it can be claimed: a button left up from a season that ended unclaimed
    // must not pay in the new one.
    ShowButton(bonusBankClaimBtn, ready);
    if (!ready || !bonusBankClaimBtn) return;
    // This method runs after each refresh and claim, so old listeners are cleared to keep one
    // payout per press.
    bonusBankClaimBtn->onClick.RemoveAllListeners();
    bonusBankClaimBtn->onClick.AddListener(engine::WhileAlive(this, [](MasterPass* self) {
        // The stored mark is tested again at the press, since the button was wired on the state of
        // an earlier moment.
        if (GameManager::GetValue(kBankClaimedKey, 0) != 0) return;
        ShowButton(self->bonusBankClaimBtn, false);
        const bool flying = self->StartFlight(RewardType::GoldScrew, kBankBonus);
        {
            const engine::PrefsStore::Transaction claim(engine::Prefs());
            GameManager::SetValue(kBankClaimedKey, 1);
            GameManager::SetGoldenScrews(SaturatingAdd(GameManager::GoldenScrews(), kBankBonus));
            engine::Prefs().Flush();
        }
        if (!flying) self->AfterGrant();
    }));
}

// --- the season clock ---------------------------------------------------------------------------

void MasterPass::ShowTimeLeft(std::chrono::seconds remaining) {
    // A season already over shows "0d0H" instead of negative figures.
    const long long secs = std::max<long long>(0, remaining.count());
    // Days and hours are both rounded down: 200000 seconds is 2 days with 27200 left over, shown
    // as "2d7H". The last hour of a season already reads "0d0H".
    SetText(timeLeftText, std::to_string(secs / 86400) + "d" + std::to_string(secs % 86400 / 3600) +
                              "H");
}

void MasterPass::UpdateTime() {
    // Whole seconds, cut toward zero: the season is over from one second past its end.
    const auto remaining = std::chrono::duration_cast<std::chrono::seconds>(
        targetDateTime - engine::DeviceClock::Now());
    ShowTimeLeft(remaining);
    if (remaining.count() < 0) ResetSeason();
}

// Clears the total in memory and in the save, since Refresh works from the first and Awake reloads
// from the second.
void MasterPass::ResetSeason() {
    totalCollectedSticks = 0;
    GameManager::SetSticks(0);
    // The keys must be locked before Refresh, which raises Locked rewards but leaves old Claimable
    // and Claimed ones as they are.
    for (int a = 0; a < TierCount(); ++a) {
        engine::Prefs().SetInt(FreeKey(a), Locked);
        engine::Prefs().SetInt(PaidKey(a), Locked);
    }
    // The new season runs from now, not from the old end, so a long absence leads to one reset and
    // a full week. Saving comes before Refresh because Refresh reloads targetDateTime from this
    // key; with the old end still there, the next tick would reset again.
    SaveStoredTime(masterPassStartingDateKey, engine::DeviceClock::Now() + kSeason);
    GameManager::SetValue(kBankClaimedKey, 0);
    engine::Log("MasterPass: a new season ends " +
                engine::DeviceClock::Format(engine::DeviceClock::Now() + kSeason));
    Refresh();
}

// --- the short panel and the stick flight -------------------------------------------------------

void MasterPass::EnableShortStickCollectionPanal(bool value) {
    if (value) {
        if (m_flying) {
            // A second collection while one flies: the first is settled at once, so none of its
            // sticks is lost or counted twice.
            StopCoroutine(m_flight);
            SettleFlight();
        }
        // Sets currentLevel and previousCollectStick, the starting point of the new flight. It
        // comes after the settling above so that sticks of an interrupted flight are already in
        // that base.
        Refresh();
        m_completedInFlight = 0;
        m_flying = true;
        m_flight = StartCoroutine(StickFlight());
    }
    if (engine::SceneObject* panels = Owner()->GetTransform().ChildCount() > 0
                                          ? Owner()->GetTransform().GetChild(0)->Owner()
                                          : nullptr) {
        // The short panel is the second child of the panels object.
        if (panels->GetTransform().ChildCount() > 1) {
            PanelPop::Show(panels->GetTransform().GetChild(1)->Owner(), value);
        }
    }
}

// `st` is the number of sticks landed so far in this flight, not the latest step.
void MasterPass::UpdateShortPanel(int st) {
    const int n = TierCount();
    if (n == 0) return;
    if (st == 0 && currentLevel == 0) {
        const int need = Need(n > 1 ? 1 : 0);
        SetText(levelPrgressText, "1");
        AnimateFill(progressFillerBar, 0);
        SetText(progressTextInGame, Ratio(0, need));
        return;
    }
    // With needs 10 and 20 and 8 sticks before the flight, st = 5 gives 13, which finishes tier 0
    // and leaves 3 of 20. At st = 6 the 10 already used up are taken off: 8 + 6 - 10 = 4.
    int s = previousCollectStick + st - m_completedInFlight;
    // A big step may finish more than one tier; the last tier never steps past the table.
    while (s > Need(currentLevel)) {
        if (currentLevel >= n - 1) {
            s = Need(currentLevel);
            break;
        }
        // Remembered across calls because `st` keeps growing from the start of the flight; without
        // it the next landing would count the finished tier's sticks again.
        m_completedInFlight += Need(currentLevel);
        s -= Need(currentLevel);
        ++currentLevel;
    }
    currentRequiredSticks = Need(currentLevel);
    SetText(levelPrgressText, std::to_string(currentLevel));
    AnimateFill(progressFillerBar, Fraction(s, currentRequiredSticks));
    SetText(progressTextInGame, Ratio(s, currentRequiredSticks));
}

// Moves the flying sticks into the save and the total. It is reached from the end of StickFlight
// or from a new collection that interrupts it; clearing m_flyingSticks keeps the same sticks from
// being added twice.
void MasterPass::SettleFlight() {
    const int a = m_flyingSticks;
    GameManager::SetSticks(SaturatingAdd(GameManager::Sticks(), a));
    totalCollectedSticks = SaturatingAdd(totalCollectedSticks, a);
    m_flyingSticks = 0;
    m_flying = false;
}

engine::Routine MasterPass::StickFlight() {
    // The collection is taken over at once, so sticks handed over while it flies wait for the
    // next one instead of being counted twice.
    const int a = std::max(0, currentCollectedSticks);
    currentCollectedSticks = 0;
    m_flyingSticks = a;
    const int v = TicketAnim::StepFor(a);
    int c = 0;
    int remaining = a;
    UpdateShortPanel(0);
    SetText(totalSticksText, std::to_string(remaining));
    co_await engine::WaitForSecondsRealtime(1);

    const engine::Ref<MasterPass> self(this);
    // These steps are for show: SettleFlight adds the whole collection from m_flyingSticks,
    // however many sticks are flown or built here.
    for (int i = 0; i < std::min(remaining, kMostSticksFlown); ++i) {
        engine::SceneObject* stick = nullptr;
        if (stickTemplate && startAniPos) {
            engine::ConstructionScope scope;
            stick = stickTemplate.build(startAniPos.Get());
        }
        if (sfxSource) sfxSource->PlayOneShot(cardAppear);
        c += v;
        remaining -= v;
        SetText(totalSticksText, std::to_string(remaining));
        if (stick) {
            // Without a destination image the stick moves to where it already is, so the tween
            // still completes, updates the panel and removes the stick.
            engine::Vec3 to = stick->GetTransform().Position();
            if (destStickImage) {
                const engine::Vec3 at = destStickImage->GetTransform().Position();
                to = {at.x, at.y, 0};
            }
            const engine::Ref<engine::SceneObject> stickRef(stick);
            engine::Tweens::Move(stick->GetTransform(), to, kStickFlightSeconds)
                .SetUpdate(true)
                .OnComplete(engine::WhileAlive(self, [stickRef, flown = c](MasterPass* self) {
                    self->UpdateShortPanel(flown);
                    // Gone rather than hidden: the pass outlives scenes, its leftovers would pile up.
                    if (stickRef) engine::Destroy(stickRef.Get());
                    if (engine::Image* dest = self->destStickImage.Get()) {
                        if (auto* punch = dest->Owner()->GetComponent<engine::Animator>()) {
                            punch->Play(kPunchState);
                        }
                    }
                }));
        } else {
            // With no stick to land, the panel is advanced directly.
            UpdateShortPanel(c);
        }
        co_await engine::WaitForSecondsRealtime(kStickInterval);
    }

    SetText(totalSticksText, "0");
    SettleFlight();

    // The closing figure is the tier in progress for the new total, over its own need.
    const TierPosition at = Locate(Needs(), totalCollectedSticks);
    if (TierCount() > 0) {
        currentLevel = ShownTier(at);
        currentRequiredSticks = Need(currentLevel);
        SetText(levelPrgressText, std::to_string(currentLevel));
        if (engine::Image* bar = progressFillerBar.Get()) {
            // A fill animation lasts 0.15 seconds and the last one starts as the last stick lands,
            // so it may still be running here and would overwrite the closing fill.
            engine::Tweens::KillTweensOf(bar);
            bar->SetFillAmount(Fraction(at.progress, currentRequiredSticks));
        }
        SetText(progressTextInGame, Ratio(at.progress, currentRequiredSticks));
    }
    // Unlocks the tiers reached with the new total and recounts both badges, which the test below
    // depends on.
    Refresh();

    if (freeUnclaimedCount > 0 || paidUnclaimedCount > 0) {
        co_await engine::WaitForSecondsRealtime(0.5f);
        // Refresh has just run, so the panel is opened without a second one.
        EnableMasterPassPanel(true, false);
    } else {
        co_await engine::WaitForSecondsRealtime(1);
    }
    EnableShortStickCollectionPanal(false);
}

}  // namespace game
