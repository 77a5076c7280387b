#include "game/live/monthly_challenge.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"

namespace game {
namespace {

using engine::Button;
using engine::Ref;
using engine::SceneObject;

// Part of the stored key: changing this text would make milestones that were already paid look
// unpaid.
constexpr const char* kRewardStatusPrefix = "rewardStatusOf";
constexpr const char* kDaySelectedEvent = "mini_game_day_selected";
constexpr float kClaimShrinkSeconds = 0.5f;
constexpr int kPanelBarSeconds = 1;
/// What the log says when each milestone pays, in milestone order.
constexpr const char* kMilestoneLogs[] = {
    "Give 10 gold Screws", "Give 15 gold Screws and 1 grey ticket",
    "Give 1 blue ticket and 1 grey ticket", "Give Giftbox 1", "Give Giftbox 2"};

std::string Word(WordIDs id) {
    return engine::Texts().Text(WordIdName(id));
}

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Null when the object is null or has too few children, so callers can pass the result straight on
// and test once.
SceneObject* ChildOf(SceneObject* object, std::size_t index) {
    if (!object) return nullptr;
    engine::Transform& t = object->GetTransform();
    return t.ChildCount() > index ? t.GetChild(index)->Owner() : nullptr;
}

Button* ButtonOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<Button>() : nullptr;
}

/// Makes `action` the button's only run-time handler.
template <typename F>
void Rebind(Button* button, F action) {
    if (!button) return;
    // Buttons are bound again on each selection; without this clearing, one tap would run the
    // handlers of earlier selections as well.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

}  // namespace

// --- date helpers -------------------------------------------------------------------------------

CalendarDate LocalToday() {
    // The one fixed form of local time, "yyyy-MM-dd HH:mm:ss", carries the local date.
    const std::string now = engine::DeviceClock::Format(engine::DeviceClock::Now());
    // The fields are cut out by position: "2024-05-09 08:30:00" gives 2024 from offset 0, 05 from
    // offset 5 and 09 from offset 8. This relies on the zero-padded form.
    CalendarDate date;
    date.year = std::stoi(now.substr(0, 4));
    date.month = std::stoi(now.substr(5, 2));
    date.day = std::stoi(now.substr(8, 2));
    return date;
}

int DaysInMonth(int year, int month) {
    using namespace std::chrono;
    // The calendar library resolves "last" with leap years included: February 2024 gives 29,
    // February 2023 gives 28.
    const year_month_day_last last{std::chrono::year{year} /
                                   std::chrono::month{static_cast<unsigned>(month)} /
                                   std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int FirstWeekdayOfMonth(int year, int month) {
    using namespace std::chrono;
    const sys_days first{std::chrono::year{year} /
                         std::chrono::month{static_cast<unsigned>(month)} / std::chrono::day{1}};
    // c_encoding counts from Sunday as 0, which matches a grid whose rows start on Sunday. 1 May
    // 2024 was a Wednesday, so it gives 3.
    return static_cast<int>(weekday{first}.c_encoding());
}

CalendarDate AddMonths(int year, int month, int delta) {
    // Counts months from year 0 with January as 0, so a year's end needs no special case. December
    // 2024 plus 1 is 24300, which is year 2025, remainder 0, January; January 2024 minus 1 is
    // 24287, which is year 2023, remainder 11, December.
    const int index = year * 12 + (month - 1) + delta;
    // Floor division keeps months before year 0 in order; the clock never goes there anyway.
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    return {y, index - y * 12 + 1, 1};
}

// Each stretch between milestones covers a fifth of the bar, so the step per day shrinks as the
// stretches grow: 2 days give 0.3, 5 days give 0.4 + 0.05 * 2 = 0.5, and 20 days give 0.8 + 0.02 *
// 5 = 0.9. The breakpoints must stay equal to kMilestones, or the bar no longer meets its markers.
float FillBarValue(int n) {
    if (n <= 0) return 0;
    if (n == 1) return 0.2f;
    if (n <= 3) return 0.2f + 0.1f * static_cast<float>(n - 1);
    if (n <= 7) return 0.4f + 0.05f * static_cast<float>(n - 3);
    if (n <= 15) return 0.6f + 0.025f * static_cast<float>(n - 7);
    if (n <= 25) return 0.8f + 0.02f * static_cast<float>(n - 15);
    return 1;
}

// --- store --------------------------------------------------------------------------------------

int MonthlyChallenge::GetInt(const std::string& key, int defaultValue) {
    return engine::Prefs().GetInt(key, defaultValue);
}

void MonthlyChallenge::SetInt(const std::string& key, int value) {
    engine::Prefs().SetInt(key, value);
}

ChallengeState MonthlyChallenge::DayState(int day) {
    const int stored = GameManager::GetValue(ChallengeDay::GetDayID(day), 0);
    // A value no state has (a damaged store) reads as not played, so the day stays reachable.
    if (stored < 0 || stored > static_cast<int>(ChallengeState::Unlocked)) {
        return ChallengeState::Playable;
    }
    return static_cast<ChallengeState>(stored);
}

void MonthlyChallenge::SetDayState(int day, ChallengeState state) {
    GameManager::SetValue(ChallengeDay::GetDayID(day), static_cast<int>(state));
}

std::string MonthlyChallenge::RewardStatusKey(int count) {
    // The count takes the place of the day in a day key, so each month has its own set: 3
    // completed days in May 2024 give "rewardStatusOf2024_5_3".
    return kRewardStatusPrefix +
           ChallengeDay::DayKey(ChallengeDay::displayedYear, ChallengeDay::displayedMonth, count);
}

// --- steps --------------------------------------------------------------------------------------

CalendarDate MonthlyChallenge::Today() const {
    if (isDebug) return {debugYear, debugMonth, debugDay};
    return LocalToday();
}

void MonthlyChallenge::OnEnable() {
    // Must come first: painting the grid and choosing a day both compare against m_today.
    m_today = Today();
    currentLevel = GameManager::NormalLevelNumber();
    ShowMonth(m_today.year, m_today.month);
    // Days are zero-based in all the day methods, hence the minus one. This follows ShowMonth
    // because the repaint there hides the play buttons and the marker that the selection shows.
    BtnClick(m_today.day - 1);
    ShowIndicator();

    const Ref<MonthlyChallenge> self(this);
    if (Button* quest = questBtnMenu.Get()) {
        m_questListener = quest->onClick.AddListener([self] {
            if (self) self->OnQuestButton();
        });
    }
    m_languageListener = engine::Texts().OnLanguageChanged().Subscribe([self] {
        if (self) self->WriteMonthTitle();
    });
}

void MonthlyChallenge::OnDisable() {
    if (Button* quest = questBtnMenu.Get()) quest->onClick.RemoveListener(m_questListener);
    // The close handler is added in OnQuestButton, not in OnEnable, but it is taken off here with
    // the others so that none outlives the active period.
    if (Button* close = questCloseBtn.Get()) close->onClick.RemoveListener(m_closeListener);
    engine::Texts().OnLanguageChanged().Unsubscribe(m_languageListener);
    m_questListener = m_closeListener = m_languageListener = 0;
}

void MonthlyChallenge::Update() {
    SceneObject* panel = ChildOf(Owner(), 0);
    if (PanelPop::IsShown(panel)) RefreshIfDateChanged();
}

void MonthlyChallenge::OnQuestButton() {
    if (currentLevel < levelRequiredToUnlock) {
        if (Button* quest = questBtnMenu.Get()) {
            if (SceneObject* label = LockLabel(*quest)) {
                if (engine::Text* text = LockLabelText(*quest)) {
                    text->text = Word(WordIDs::UnlockAfterLevelID) + " " +
                                 std::to_string(levelRequiredToUnlock);
                }
                label->SetActive(true);
            }
        }
        return;
    }
    EnableChallegePanel(true);
    // One close handler however often the panel is opened: each extra one would play the
    // back sound again.
    if (Button* close = questCloseBtn.Get()) {
        close->onClick.RemoveListener(m_closeListener);
        m_closeListener =
            close->onClick.AddListener(engine::WhileAlive(this, [](MonthlyChallenge* self) {
                self->EnableChallegePanel(false);
                PlayMenu(MenuAudioClips::BackBtn);
            }));
    }
}

bool MonthlyChallenge::CanPopUpIndicator() const {
    return currentLevel >= levelRequiredToUnlock && ChallengeDay::IsMonthlyuRewardAvailable();
}

void MonthlyChallenge::ShowIndicator() {
    SetActive(indicator, CanPopUpIndicator());
}

bool MonthlyChallenge::IsDisplayingCurrentMonth() const {
    return ChallengeDay::displayedYear == m_today.year &&
           ChallengeDay::displayedMonth == m_today.month;
}

bool MonthlyChallenge::RefreshIfDateChanged() {
    const CalendarDate now = Today();
    if (now == m_today) return false;
    // Must be read before m_today is replaced: when 31 May turns into 1 June with May on screen, a
    // comparison made afterwards would say that the player was browsing another month.
    const bool wasCurrent = IsDisplayingCurrentMonth();
    engine::Log("MonthlyChallenge: the date changed to " +
                ChallengeDay::DayKey(now.year, now.month, now.day - 1));
    m_today = now;
    if (wasCurrent) {
        // The calendar follows today into its month (a new month, or the clock set back).
        ShowMonth(now.year, now.month);
    } else {
        // The player was looking at another month, so it stays on screen. It is still repainted,
        // because the new date may have made it the current month and its days playable.
        UpdateDaysBtn();
        UpdateSlider();
    }
    // The repaint hid the play buttons and the marker; choosing today brings them back. In a month
    // that is not current, nothing is chosen.
    if (IsDisplayingCurrentMonth()) BtnClick(now.day - 1);
    return true;
}

// --- calendar -----------------------------------------------------------------------------------

void MonthlyChallenge::ShowMonth(int year, int month) {
    // Both statics must be set before the calls below, which build their keys, day counts and
    // title from them.
    ChallengeDay::displayedYear = year;
    ChallengeDay::displayedMonth = month;
    WriteMonthTitle();
    UpdateDaysBtn();
    UpdateSlider();
}

void MonthlyChallenge::WriteMonthTitle() {
    if (!monthNameText) return;
    const int month = std::clamp(ChallengeDay::displayedMonth, 1, 12);
    // Needs the twelve month words to stand in calendar order from JanuaryID: May is JanuaryID +
    // 4. The clamp keeps a bad month number from picking an unrelated word.
    const auto word = static_cast<WordIDs>(static_cast<int>(WordIDs::JanuaryID) + month - 1);
    monthNameText->text = Word(word) + " " + std::to_string(ChallengeDay::displayedYear);
}

void MonthlyChallenge::NextMonth() {
    const CalendarDate next =
        AddMonths(ChallengeDay::displayedYear, ChallengeDay::displayedMonth, 1);
    ShowMonth(next.year, next.month);
    // Looking only: the bar and its marks show that month's count, nothing is paid.
    ShowProgressAtOnce();
}

void MonthlyChallenge::PreviousMonth() {
    const CalendarDate previous =
        AddMonths(ChallengeDay::displayedYear, ChallengeDay::displayedMonth, -1);
    ShowMonth(previous.year, previous.month);
    ShowProgressAtOnce();
}

// Puts day 1 under its weekday. In May 2024, which starts on a Wednesday, buttons 0 to 2 are
// scaled to nothing, button 3 reads "1" and button 7 reads "5". Numbers past the month's end are
// written too; UpdateDaysBtn switches those buttons off.
void MonthlyChallenge::SetBtnsDayWise() {
    firstDayOfMonth =
        FirstWeekdayOfMonth(ChallengeDay::displayedYear, ChallengeDay::displayedMonth);
    for (std::size_t c = 0; c < dayBtns.size(); ++c) {
        Button* button = dayBtns[c].Get();
        if (!button) continue;
        const int offset = static_cast<int>(c) - firstDayOfMonth;
        const float scale = offset < 0 ? 0.0f : 1.0f;
        button->GetTransform().SetLocalScale({scale, scale, 1});
        if (offset < 0) continue;
        if (SceneObject* number = ChildOf(button->Owner(), 1)) {
            if (auto* text = number->GetComponentInChildren<engine::Text>(true)) {
                text->text = std::to_string(offset + 1);
            }
        }
    }
}

void MonthlyChallenge::UpdateDaysBtn() {
    // Comes first because it sets firstDayOfMonth, which the loop below uses to turn a button's
    // index into a day.
    SetBtnsDayWise();
    for (const Ref<SceneObject>* action :
         {&playBtn, &playThroughADBtn, &playThroughTicketBtn, &finishedBtn}) {
        // A repaint drops the selection's buttons and marker, so a caller that wants a day chosen
        // must call BtnClick afterwards.
        SetActive(*action, false);
    }
    SetActive(selectedMarker, false);
    const int days = DaysInMonth(ChallengeDay::displayedYear, ChallengeDay::displayedMonth);
    const bool current = IsDisplayingCurrentMonth();
    const Ref<MonthlyChallenge> self(this);
    for (std::size_t c = 0; c < dayBtns.size(); ++c) {
        Button* button = dayBtns[c].Get();
        if (!button) continue;
        // Buttons before the first are scaled away; none of them may act for the old month.
        button->onClick.RemoveAllListeners();
        const int d = static_cast<int>(c) - firstDayOfMonth;
        if (d < 0) continue;
        SetActive(Ref<SceneObject>(ChildOf(button->Owner(), 0)), false);
        // Set both ways, since a button past the end of a short month is needed again in a longer
        // one. With 42 buttons and a Wednesday start, a 31-day month switches off d = 31 to 38.
        button->Owner()->SetActive(d < days);
        auto* look = button->GetComponent<engine::Image>();
        auto paint = [look](const engine::SpritePtr& sprite) {
            if (look) look->sprite = sprite;
        };
        if (!current) {
            button->interactable = false;
            paint(disabledSprite);
            continue;
        }
        button->onClick.AddListener([self, d] {
            // If the date has moved, the refresh has already redrawn the grid and d may belong to
            // the old month, so the tap is dropped.
            if (!self || self->RefreshIfDateChanged()) return;
            self->BtnClick(d);
        });
        const ChallengeState state = DayState(d);
        // A future day is disabled whatever its stored state, for instance after the clock was set
        // back past a completed day.
        if (d + 1 > m_today.day) {
            button->interactable = false;
            paint(disabledSprite);
            continue;
        }
        button->interactable = true;
        const bool today = d + 1 == m_today.day;
        switch (state) {
            case ChallengeState::Failed:
                paint(failedSprite);
                break;
            case ChallengeState::Completed:
                paint(completeSprite);
                break;
            case ChallengeState::Unlocked:
                // A paid day looks like an ordinary open one even when it is today; the today
                // marker goes with the Playable state.
                paint(normalSprite);
                break;
            case ChallengeState::Playable:
                if (today) {
                    paint(currentSprite);
                    SetActive(Ref<SceneObject>(ChildOf(button->Owner(), 0)), true);
                } else {
                    paint(normalSprite);
                }
                break;
        }
    }
}

// --- selection and play -------------------------------------------------------------------------

void MonthlyChallenge::MarkSelected(int day) {
    SceneObject* marker = selectedMarker.Get();
    if (!marker) return;
    // The day's place in the grid: with a Wednesday start, day 8 (the 9th) is button 11. The test
    // against the month's length is needed because the grid has buttons beyond the last day.
    const int index = firstDayOfMonth + day;
    const bool shown = IsDisplayingCurrentMonth() && day >= 0 && index >= 0 &&
                       index < static_cast<int>(dayBtns.size()) && dayBtns[index] &&
                       day < DaysInMonth(ChallengeDay::displayedYear, ChallengeDay::displayedMonth);
    marker->SetActive(shown);
    if (!shown) return;
    auto* target = dayBtns[static_cast<std::size_t>(index)]->GetComponent<engine::RectTransform>();
    if (auto* rt = marker->GetComponent<engine::RectTransform>(); rt && target) {
        // Copying the anchored position lands on the button only while marker and buttons share a
        // parent and matching anchors.
        rt->SetAnchoredPosition(target->AnchoredPosition());
    }
}

void MonthlyChallenge::BtnClick(int day) {
    // The play, ad and ticket methods take no day; they read this static, so it must be set before
    // any of them can be tapped.
    ChallengeDay::selectedDay = day;
    MarkSelected(day);
    for (const Ref<SceneObject>* action :
         {&playBtn, &playThroughADBtn, &playThroughTicketBtn, &finishedBtn}) {
        SetActive(*action, false);
    }
    const ChallengeState state = DayState(day);
    // Handled before the date checks, so a completed day shows its finished mark and never gets a
    // play button.
    if (state == ChallengeState::Completed) {
        SetActive(finishedBtn, true);
        return;
    }
    // Only today and the past days of today's month can be played.
    if (!IsDisplayingCurrentMonth() || day < 0 || day + 1 > m_today.day) return;

    const Ref<MonthlyChallenge> self(this);
    // This lambda runs within the call and may use this; the handlers it binds run later and go
    // through self.
    auto offerPaidPlay = [this, self] {
        // Bound for every day that shows them, so a failed day chosen first in a visit pays
        // for itself too.
        Rebind(ButtonOf(playThroughADBtn), [self] {
            PlayMenu(MenuAudioClips::Default);
            if (self && !self->RefreshIfDateChanged()) self->PlayThroughAD();
        });
        Rebind(ButtonOf(playThroughTicketBtn), [self] {
            PlayMenu(MenuAudioClips::Default);
            if (self && !self->RefreshIfDateChanged()) self->PlayThroughTicket();
        });
        SetActive(playThroughADBtn, true);
        SetActive(playThroughTicketBtn, true);
    };
    auto offerPlay = [this, self] {
        Rebind(ButtonOf(playBtn), [self] {
            // After midnight the chosen day is no longer today's free play.
            if (self && !self->RefreshIfDateChanged()) self->PlayLevel();
        });
        SetActive(playBtn, true);
    };
    switch (state) {
        case ChallengeState::Failed:
            offerPaidPlay();
            break;
        // Already paid for: it plays without another ticket.
        case ChallengeState::Unlocked:
            offerPlay();
            break;
        case ChallengeState::Playable:
            // Zero-based against one-based: on the 9th, day 8 is free while day 7, if never
            // played, needs an ad or a ticket.
            if (day + 1 == m_today.day) {
                offerPlay();
            } else {
                offerPaidPlay();
            }
            break;
        case ChallengeState::Completed:
            break;
    }
}

void MonthlyChallenge::PlayLevel() {
    PlayMenu(MenuAudioClips::PlayBtn);
    EnableChallegePanel(false);
    if (MainMenuManager* menu = mainMenuManager.Get()) menu->loadMiniGame();
    // The one-based day is added to the name, so day 4 is logged as "mini_game_day_selected5".
    const std::string name = kDaySelectedEvent + std::to_string(ChallengeDay::selectedDay + 1);
    FirebaseAnalytics::Event(name, name, kDaySelectedEvent);
}

void MonthlyChallenge::PlayThroughAD() {
    if (DayState(ChallengeDay::selectedDay) == ChallengeState::Completed) return;
    if (!KVT_AdsManager::IsRewardedVideoAvailable()) return;
    KVT_AdsManager::ShowRewardedVideo([self = Ref<MonthlyChallenge>(this)] {
        if (self) self->GiveRewardAfterAd();
    });
}

void MonthlyChallenge::GiveRewardAfterAd() {
    // A completed day is never turned back into an open one.
    if (DayState(ChallengeDay::selectedDay) == ChallengeState::Completed) return;
    // Stored before the level starts, so a player who leaves without finishing finds the day
    // already paid for.
    SetDayState(ChallengeDay::selectedDay, ChallengeState::Unlocked);
    PlayLevel();
}

void MonthlyChallenge::PlayThroughTicket() {
    if (DayState(ChallengeDay::selectedDay) == ChallengeState::Completed) return;
    const int tickets = GameManager::SilverCards();
    if (tickets <= 0) {
        OnNotTicketsAvailble.Invoke();
        return;
    }
    {
        const engine::PrefsStore::Transaction pay(engine::Prefs());
        GameManager::SetSilverCards(tickets - 1);
        SetDayState(ChallengeDay::selectedDay, ChallengeState::Unlocked);
        engine::Prefs().Flush();
    }
    PlayLevel();
}

void MonthlyChallenge::Complete() {
    SetDayState(ChallengeDay::selectedDay, ChallengeState::Completed);
    ShowPanel(tempPanel, false);
    UpdateDaysBtn();
    UpdateSlider();
    BtnClick(ChallengeDay::selectedDay);
}

void MonthlyChallenge::Fail() {
    if (DayState(ChallengeDay::selectedDay) != ChallengeState::Unlocked) {
        SetDayState(ChallengeDay::selectedDay, ChallengeState::Failed);
    }
    ShowPanel(tempPanel, false);
    UpdateDaysBtn();
    BtnClick(ChallengeDay::selectedDay);
}

// --- progress and milestones --------------------------------------------------------------------

void MonthlyChallenge::UpdateSlider(int) {
    const int days = DaysInMonth(ChallengeDay::displayedYear, ChallengeDay::displayedMonth);
    // Counted afresh from the stored states, so it cannot drift from them. The bar itself is not
    // moved here; that is left to ShowProgressAtOnce and GiveRewardIfAvailable.
    daysComplete = 0;
    for (int d = 0; d < days; ++d) {
        daysComplete += DayState(d) == ChallengeState::Completed;
    }
}

void MonthlyChallenge::EnableChallegePanel(bool con) {
    SceneObject* panel = ChildOf(Owner(), 0);
    if (!con) {
        PanelPop::Close(panel);
        return;
    }
    // The panel always opens on today's month, with today chosen: the month left on screen at
    // the last close would otherwise take the milestone check below.
    RefreshIfDateChanged();
    if (!IsDisplayingCurrentMonth()) {
        ShowMonth(m_today.year, m_today.month);
        BtnClick(m_today.day - 1);
    }
    PanelPop::Show(panel, true);
    GiveRewardIfAvailable(kPanelBarSeconds);
}

void MonthlyChallenge::GiveRewardIfAvailable(int sliderTime) {
    const Ref<MonthlyChallenge> self(this);
    auto check = [self] {
        if (self) self->RunMilestoneCheck();
    };
    engine::Image* bar = slider.Get();
    if (!bar) {
        // Without a bar the check still runs after the same delay, so rewards do not depend on the
        // picture being set.
        Invoke(check, static_cast<float>(sliderTime));
        return;
    }
    // A fill still running from an earlier opening would write the same fill amount as the new
    // one.
    engine::Tweens::KillTweensOf(bar);
    engine::Tweens::To<float>(
        bar, [bar] { return bar->FillAmount(); }, [bar](const float& v) { bar->SetFillAmount(v); },
        FillBarValue(daysComplete), static_cast<float>(sliderTime))
        .SetEase(engine::Ease::Linear)
        .OnComplete(check);
}

void MonthlyChallenge::ShowMarkers() {
    for (const RewardProps& marker : rewardDaysProps) {
        // Markers are cumulative: 7 completed days tick 1, 3 and 7 and leave the icons on 15 and
        // 25.
        const bool reached = daysComplete >= marker.rewardDaysNum;
        SetActive(marker.tick, reached);
        SetActive(marker.rewardIcons, !reached);
    }
}

void MonthlyChallenge::ShowProgressAtOnce() {
    if (engine::Image* bar = slider.Get()) {
        engine::Tweens::KillTweensOf(bar);
        bar->SetFillAmount(FillBarValue(daysComplete));
    }
    ShowMarkers();
}

void MonthlyChallenge::RunMilestoneCheck() {
    ShowMarkers();
    const std::string key = RewardStatusKey(daysComplete);
    if (rewardDaysProps.empty() || GetInt(key, 0) != 0) return;
    const auto* milestone = std::find(std::begin(kMilestones), std::end(kMilestones), daysComplete);
    if (milestone != std::end(kMilestones)) {
        const auto index = static_cast<int>(milestone - std::begin(kMilestones));
        engine::Log(kMilestoneLogs[index]);
        // Marked paid before the popup runs, so nothing it triggers can pay it again; the mark
        // and the payment reach the save in one write.
        const engine::PrefsStore::Transaction pay(engine::Prefs());
        SetInt(key, 1);
        EnableCurrentAvailabelRewardPanel(index);
        ChallengeDay::SetMonthlyuRewardAvailable(false);
        engine::Prefs().Flush();
    } else {
        ChallengeDay::SetMonthlyuRewardAvailable(false);
    }
    ShowIndicator();
}

void MonthlyChallenge::EnableCurrentAvailabelRewardPanel(int index) {
    if (index < 0 || index >= static_cast<int>(panelRewardList.size())) {
        engine::LogError("MonthlyChallenge: no reward for milestone " + std::to_string(index));
        return;
    }
    for (RewardItems& item : panelRewardList[static_cast<std::size_t>(index)].CurrentRewards) {
        if (item.txtAmount) item.txtAmount->text = "X" + std::to_string(item.rewardAmount);
        // A screw character is one more unlocked whatever the amount says.
        GrantReward(item.rewardType,
                    item.rewardType == RewardType::ScrewSkin ? 1 : item.rewardAmount);
    }
    for (std::size_t i = 0; i < panelRewardList.size(); ++i) {
        SetActive(panelRewardList[i].rewardObjParent, static_cast<int>(i) == index);
    }
    ShowPanel(RewardPanel, true);
    // The claim shrinks the body away; a later popup of the same visit starts whole again.
    SceneObject* body = ChildOf(RewardPanel.Get(), 0);
    if (body) body->GetTransform().SetLocalScale({1, 1, 1});
    PlayMenu(MenuAudioClips::SpinClaimBtn);
    Rebind(rewardPanelClaimBtn.Get(), [self = Ref<MonthlyChallenge>(this),
                                       body = Ref<SceneObject>(body)] {
        PlayMenu(MenuAudioClips::Default);
        if (!self) return;
        auto hide = [self] {
            if (self) SetActive(self->RewardPanel, false);
        };
        if (!body) {
            hide();
            return;
        }
        engine::Tweens::Scale(&body->GetTransform(), engine::Vec3{0, 0, 1}, kClaimShrinkSeconds)
            .OnComplete(hide);
    });
    OnRewardClaim.Invoke();
}

}  // namespace game
