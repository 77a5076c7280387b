/*
 * Reads the monthly challenge's designer data and builds its calendar panel, reward popup and menu
 * indicator. The JSON passes through a chain of readers that return an empty string on success or
 * one line naming the faulty entry, and a result is kept only when the whole file is valid.
 * BuildMonthlyChallenge takes the kept settings, loading them on first need, then creates the
 * component and hands it to the Build helpers, which fill its fields with the objects they make.
 * These helpers set up structure and starting visibility; the month's title, the day numbers and
 * the reward amounts are left without text here.
 */
#include "game/scenes/monthly_challenge_builder.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/live/monthly_challenge.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/live_reward_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {
namespace {

using namespace widgets;
using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

// --- content ------------------------------------------------------------------------------------

constexpr int kMaxUnlockLevel = 100000;
constexpr int kMaxAmount = 1000000;
// Tied to the popup's layout: four items at a pitch of 190 and a width of 180 span 3 * 190 + 180 =
// 750 units, which fits the 780 wide page. A fifth would stick out on both sides.
constexpr std::size_t kMaxItems = 4;

// Checks that an object has exactly the listed keys, apart from "_comment", and returns an empty
// string when it does. `at` is the path of the object inside the file, empty for the root, so an
// extra key "foo" in the first milestone is reported as "milestones[0].foo: unknown entry".
// Unknown keys are looked for before missing ones, so a misspelt key is reported under the
// spelling used in the file.
std::string CheckKeys(const nlohmann::json& data, const std::string& at,
                      std::initializer_list<const char*> keys) {
    const std::string prefix = at.empty() ? "" : at + ".";
    if (!data.is_object())
        return (at.empty() ? "the file" : at) + ": must be an object, got " + DescribeJson(data);
    for (const auto& item : data.items()) {
        // A named reference, not a structured binding: clang before 16 cannot capture those.
        const std::string& key = item.key();
        if (key == "_comment") continue;
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            return prefix + key + ": unknown entry";
        }
    }
    // After this loop the callers can use `data.at(key)` for the listed keys without it throwing.
    for (const char* key : keys) {
        if (!data.contains(key)) return prefix + key + ": missing";
    }
    return {};
}

// Accepts whole numbers from `low` to `high`, both included. On an error `out` keeps its earlier
// value.
std::string ReadInt(const nlohmann::json& v, const std::string& at, int low, int high, int& out) {
    const std::optional<std::int64_t> n = engine::JsonWholeNumber(v);
    // The range is tested on the 64-bit value, before the cast below, so a number too large for an
    // int is refused instead of being cut down to one that looks valid.
    if (!n || *n < low || *n > high) {
        return at + ": must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + DescribeJson(v);
    }
    out = static_cast<int>(*n);
    return {};
}

// Stops at the first error and may leave `out` partly filled, so the caller drops the item in that
// case.
std::string ReadItem(const nlohmann::json& v, const std::string& at, MilestoneRewardItem& out) {
    if (std::string e = CheckKeys(v, at, {"rewardType", "rewardAmount", "rewardIcon"});
        !e.empty()) {
        return e;
    }
    const nlohmann::json& type = v.at("rewardType");
    const std::optional<RewardType> found = RewardTypeNamed(type);
    if (!found) return at + ".rewardType: must be a reward type name, got " + DescribeJson(type);
    out.rewardType = *found;
    if (std::string e =
            ReadInt(v.at("rewardAmount"), at + ".rewardAmount", 1, kMaxAmount, out.rewardAmount);
        !e.empty()) {
        return e;
    }
    const nlohmann::json& icon = v.at("rewardIcon");
    // Checks just that the name is a non-empty string; whether such art exists isn't looked up
    // here.
    if (!icon.is_string() || icon.get<std::string>().empty()) {
        return at + ".rewardIcon: must be an art name, got " + DescribeJson(icon);
    }
    out.rewardIcon = icon.get<std::string>();
    return {};
}

// Fills `out` as it goes, so after an error it can hold the milestones read so far.
// ParseMonthlyChallengeContent hides this by passing a local object.
std::string Read(const nlohmann::json& data, MonthlyChallengeContent& out) {
    if (std::string e = CheckKeys(data, "", {"levelRequiredToUnlock", "milestones"}); !e.empty()) {
        return e;
    }
    if (std::string e = ReadInt(data.at("levelRequiredToUnlock"), "levelRequiredToUnlock", 0,
                                kMaxUnlockLevel, out.levelRequiredToUnlock);
        !e.empty()) {
        return e;
    }
    const nlohmann::json& list = data.at("milestones");
    // The expected length comes from the challenge's own table. The day counts in the message
    // below are plain text, so a change to kMilestones needs that text changed too.
    constexpr std::size_t kCount = std::size(MonthlyChallenge::kMilestones);
    if (!list.is_array() || list.size() != kCount) {
        return "milestones: must be a list of " + std::to_string(kCount) +
               " milestones (1, 3, 7, 15 and 25 days), got " + DescribeJson(list);
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string at = "milestones[" + std::to_string(i) + "]";
        MilestoneContent milestone;
        if (std::string e = CheckKeys(list[i], at, {"rewardDaysNum", "rewards"}); !e.empty()) {
            return e;
        }
        if (std::string e = ReadInt(list[i].at("rewardDaysNum"), at + ".rewardDaysNum", 1, 31,
                                    milestone.rewardDaysNum);
            !e.empty()) {
            return e;
        }
        // The challenge pays by the count it reaches, so the list must name those counts.
        if (milestone.rewardDaysNum != MonthlyChallenge::kMilestones[i]) {
            // Compares by position, so order matters as well: a list starting with 3 fails at
            // milestones[0] even if 1 comes later. It also rules out a count standing in the wrong
            // slot.
            return at + ".rewardDaysNum: must be " +
                   std::to_string(MonthlyChallenge::kMilestones[i]) + ", got " +
                   std::to_string(milestone.rewardDaysNum);
        }
        const nlohmann::json& rewards = list[i].at("rewards");
        // An empty list is refused here, and BuildRewardPanel relies on that when it centres the
        // items using `rewards.size() - 1`.
        if (!rewards.is_array() || rewards.empty() || rewards.size() > kMaxItems) {
            return at + ".rewards: must be a list of 1 to " + std::to_string(kMaxItems) +
                   " rewards, got " + DescribeJson(rewards);
        }
        for (std::size_t r = 0; r < rewards.size(); ++r) {
            MilestoneRewardItem item;
            if (std::string e =
                    ReadItem(rewards[r], at + ".rewards[" + std::to_string(r) + "]", item);
                !e.empty()) {
                return e;
            }
            milestone.rewards.push_back(std::move(item));
        }
        out.milestones.push_back(std::move(milestone));
    }
    return {};
}

// The single store for the loaded settings, empty until a load succeeds or
// MonthlyChallengeSettings falls back to defaults. As a local static it is created on first use,
// so it doesn't depend on the start-up order of other globals.
std::optional<MonthlyChallengeContent>& KeptSettings() {
    static std::optional<MonthlyChallengeContent> kept;
    return kept;
}

// --- layout (canvas units of the 1080 x 1920 reference) ----------------------------------------

/// Text on the panels' cream face.
constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};
/// The rim around the chosen day: the frame's ink, so it reads on every day's colour.
constexpr engine::Color kSelectedTint{0.45f, 0.25f, 0.1f, 1};
constexpr Vec2 kFrameSize{1000, 1500};
/// Low enough that the title ribbon leaves the balances at the top readable.
constexpr float kFrameY = -40;
constexpr float kMonthRowY = 560;
constexpr float kWeekdayRowY = 462;
constexpr float kCell = 118;
// Distance between the centres of neighbouring cells: the cell of 118 plus a gap of 10. The
// weekday row uses it too, which keeps the names above their columns.
constexpr float kPitch = 128;
constexpr float kFirstRowY = 372;
constexpr int kColumns = 7;
// Six rows are needed at worst: a 31-day month starting on a Saturday has 6 empty cells before day
// 1, and 6 + 31 = 37 cells don't fit in 5 * 7 = 35.
constexpr int kRows = 6;
constexpr float kBarY = -430;
constexpr float kBarWidth = 800;
constexpr float kActionY = -620;
constexpr Vec2 kWideAction{600, 150};
constexpr Vec2 kHalfAction{430, 150};

// Does nothing when no sound manager exists, so the buttons work in a scene without one.
void PlayClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(MenuAudioClips::Default);
}

/// A round button with an icon (the month arrows, close).
Button* RoundButton(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pos, float size,
                    const char* face, const char* icon, float iconSize) {
    RectTransform* rt = Pinned(name, parent, anchor, pos, {size, size});
    Button* button = MakeButton(rt, face);
    AddIcon(Widget("icon", rt->Owner(), {0, 0}, {iconSize, iconSize}), icon);
    return button;
}

/// An action button under the calendar: its face, an icon on the left and a word.
SceneObject* ActionButton(const char* name, SceneObject* parent, Vec2 pos, Vec2 size,
                          const char* face, const char* icon, WordIDs word) {
    // The label starts 140 units from the left edge, clear of the icon, which is centred at 80 and
    // 96 wide and so ends at 128. The button is returned hidden, because several of them share the
    // same space under the calendar and the challenge has to choose which to show.
    RectTransform* rt = Widget(name, parent, pos, size);
    MakeButton(rt, face);
    AddIcon(Pinned("icon", rt->Owner(), {0, 0.5f}, {80, 6}, {96, 96}), icon);
    Text* label = AddWord(Stretched("label", rt->Owner(), {140, 20}, {-30, -20}), word, 54);
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    Hide(rt);
    return rt->Owner();
}

// The arrows only forward to the component through a tested Ref; the title is handed over empty in
// `monthNameText`.
void BuildMonthRow(MonthlyChallenge& challenge, SceneObject* frame) {
    const Ref<MonthlyChallenge> self(&challenge);
    RoundButton("previousMonthBtn", frame, {0.5f, 0.5f}, {-390, kMonthRowY}, 104,
                "button_round_blue", "icon_play", 60)
        ->onClick.AddSceneListener([self] {
            PlayClick();
            if (self) self->PreviousMonth();
        });
    // The play triangle points right; the previous-month arrow is its mirror.
    if (SceneObject* prev = frame->FindDescendant("previousMonthBtn", true)) {
        // Just the icon is flipped, so the button's face and its press area stay as they are.
        if (SceneObject* icon = prev->FindDescendant("icon", true)) {
            icon->GetTransform().SetLocalScale({-1, 1, 1});
        }
    }
    RoundButton("nextMonthBtn", frame, {0.5f, 0.5f}, {390, kMonthRowY}, 104, "button_round_blue",
                "icon_play", 60)
        ->onClick.AddSceneListener([self] {
            PlayClick();
            if (self) self->NextMonth();
        });
    Text* title = AddLabel(Widget("monthNameText", frame, {0, kMonthRowY}, {640, 104}), 66, kInk);
    title->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    challenge.monthNameText = title;

    // Sunday comes first, so column 0 of the day grid is Sunday as well. Reordering this list
    // without shifting the days would put dates under the wrong names.
    const WordIDs weekdays[] = {WordIDs::SunID, WordIDs::MonID, WordIDs::TueID, WordIDs::WedID,
                                WordIDs::ThuID, WordIDs::FriID, WordIDs::SatID};
    RectTransform* row = Widget("weekdays", frame, {0, kWeekdayRowY}, {kColumns * kPitch, 70});
    for (int i = 0; i < kColumns; ++i) {
        const std::string name = std::to_string(i);
        // Column 3 is the centre: i = 0 gives x = -384, i = 3 gives 0 and i = 6 gives 384.
        AddWord(Widget(name.c_str(), row->Owner(), {(i - 3) * kPitch, 0}, {kCell, 64}), weekdays[i],
                40, kInk);
    }
}

// Creates all 42 cells once, whatever the month's length. `dayBtns` is filled row by row, so a
// button's index in it equals its object name: row 2, column 3 is 2 * 7 + 3 = 17.
void BuildGrid(MonthlyChallenge& challenge, SceneObject* frame) {
    // Places the grid's centre 2.5 rows below the first row: 372 - 320 = 52. Row 0 then lies at
    // +320 inside the grid, back at 372 in the frame, and row 5 at -320, which is -268 in the
    // frame.
    RectTransform* grid = Widget("dayBtns", frame, {0, kFirstRowY - 2.5f * kPitch},
                                 {kColumns * kPitch, kRows * kPitch});
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::string name = std::to_string(r * kColumns + c);
            RectTransform* rt = Widget(name.c_str(), grid->Owner(),
                                       {(c - 3) * kPitch, (2.5f - r) * kPitch}, {kCell, kCell});
            Button* button = MakeButton(rt, "button_blue");
            // First child: today's marker; second: the day number.
            AddIcon(Pinned("todayMarker", rt->Owner(), {1, 1}, {-14, -14}, {48, 48}), "icon_star");
            // The number's text sits one level below its holder, so code that goes through the
            // children has to step from "number" to "text".
            RectTransform* number = Stretched("number", rt->Owner(), {6, 12}, {-6, -6});
            AddLabel(Stretched("text", number->Owner()), 54);
            challenge.dayBtns.emplace_back(button);
        }
    }
    // Over the buttons, open in the middle, and letting presses through to the day under it.
    RectTransform* rim = Widget("selectedMarker", grid->Owner(), {0, 0}, {kPitch + 4, kPitch + 4});
    AddImage(rim, "skin_tile_in_use", false)->color = kSelectedTint;
    Hide(rim);
    challenge.selectedMarker = rim->Owner();
}

void BuildProgress(MonthlyChallenge& challenge, SceneObject* frame) {
    RectTransform* bar = Widget("progress", frame, {0, kBarY}, {kBarWidth, 52});
    AddImage(bar, "bar_bg", false);
    Image* fill = AddImage(Stretched("slider", bar->Owner(), {8, 8}, {-8, -8}), "bar_fill", false);
    // A filled image shows a share of its width, here growing from the left, so progress is set by
    // one number from 0 to 1 without resizing the bar.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    fill->SetFillAmount(0);
    challenge.slider = fill;
    for (const int days : MonthlyChallenge::kMilestones) {
        const std::string name = "milestone" + std::to_string(days);
        // Turns the bar's share into a position measured from its centre: 0.5 gives x = 0 and 1
        // gives 400, which the line below limits to 360. FillBarValue should stay the measure used
        // for the fill too, or the markers drift away from the bar's end.
        const float x = -kBarWidth / 2 + FillBarValue(days) * kBarWidth;
        // The last marker sits inside the bar's end rather than over the frame's edge.
        RectTransform* marker =
            Widget(name.c_str(), bar->Owner(), {std::min(x, kBarWidth / 2 - 40), 0}, {96, 180});
        RectTransform* gift = Pinned("rewardIcons", marker->Owner(), {0.5f, 1}, {0, -36}, {76, 76});
        AddIcon(gift, "icon_gift");
        // The tick lies on the same spot as the gift and is created after it. It starts hidden, so
        // the milestone first shows as not reached.
        RectTransform* tick = Pinned("tick", marker->Owner(), {0.5f, 1}, {0, -36}, {70, 70});
        AddIcon(tick, "badge_tick");
        Hide(tick);
        AddLabel(Pinned("days", marker->Owner(), {0.5f, 0}, {0, 26}, {96, 52}), 40, kInk)->text =
            std::to_string(days);
        // Ties the day count to its two pictures, which lets the challenge switch them without
        // searching by name.
        challenge.rewardDaysProps.push_back({days, tick->Owner(), gift->Owner()});
    }
}

// Play and Finished share the wide place in the middle, so just one of them should show at a time.
// The ad and ticket buttons stand side by side instead, from -455 to -25 and from 25 to 455,
// across that same place. All four start hidden.
void BuildActions(MonthlyChallenge& challenge, SceneObject* frame) {
    challenge.playBtn = ActionButton("playBtn", frame, {0, kActionY}, kWideAction, "button_green",
                                     "icon_play", WordIDs::PlayID);
    challenge.playThroughADBtn =
        ActionButton("playThroughADBtn", frame, {-240, kActionY}, kHalfAction, "button_blue",
                     "icon_video_ad", WordIDs::WatchADID);
    // The ticket button says what it costs: one silver ticket.
    RectTransform* ticket = Widget("playThroughTicketBtn", frame, {240, kActionY}, kHalfAction);
    // Built by hand because ActionButton puts a translated word beside the icon, while this one
    // needs a wider ticket picture and a price.
    MakeButton(ticket, "button_orange");
    AddIcon(Pinned("icon", ticket->Owner(), {0, 0.5f}, {96, 4}, {130, 100}), "ticket_silver");
    AddLabel(Stretched("price", ticket->Owner(), {170, 20}, {-30, -20}), 64)->text = "x1";
    Hide(ticket);
    challenge.playThroughTicketBtn = ticket->Owner();
    challenge.finishedBtn = ActionButton("finishedBtn", frame, {0, kActionY}, kWideAction,
                                         "button_grey", "icon_check", WordIDs::FinishedID);
}

// Makes one page per milestone, all at the same place in the popup and all hidden, so that the
// claimed milestone's page can be shown alone. The claim button gets no listener here; it is
// handed over in `rewardPanelClaimBtn`.
void BuildRewardPanel(MonthlyChallenge& challenge, SceneObject* parent,
                      const MonthlyChallengeContent& content) {
    RectTransform* layer = DimmedLayer("RewardPanel", parent);
    RectTransform* body = Panel("body", layer->Owner(), {0, 0}, {860, 920});
    TitleRibbon(body->Owner(), WordIDs::ChallengerewardId);
    AddIcon(Widget("chest", body->Owner(), {0, 200}, {300, 260}), "chest_open");
    for (std::size_t m = 0; m < content.milestones.size(); ++m) {
        const std::string name = "reward" + std::to_string(m);
        RectTransform* page = Widget(name.c_str(), body->Owner(), {0, -90}, {780, 260});
        RewardPanelProps props;
        props.rewardDaysNum = content.milestones[m].rewardDaysNum;
        props.rewardObjParent = page->Owner();
        const auto& rewards = content.milestones[m].rewards;
        const float pitch = 190;
        // Centres the row of items whatever their number: one reward gives x0 = 0, three give
        // -190, 0 and 190, and four run from -285 to 285.
        const float x0 = -pitch * static_cast<float>(rewards.size() - 1) / 2;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            const std::string itemName = "item" + std::to_string(i);
            RectTransform* item = Widget(itemName.c_str(), page->Owner(),
                                         {x0 + pitch * static_cast<float>(i), 0}, {180, 240});
            AddIcon(Pinned("icon", item->Owner(), {0.5f, 1}, {0, -75}, {150, 150}),
                    rewards[i].rewardIcon);
            Text* amount = AddLabel(
                Pinned("txtAmount", item->Owner(), {0.5f, 0}, {0, 36}, {180, 70}), 52, kInk);
            // Keeps the reward's type and number beside the text that displays it. The text itself
            // is not set here.
            props.CurrentRewards.push_back(
                {rewards[i].rewardType, amount, rewards[i].rewardAmount});
        }
        Hide(page);
        // `props` is moved away, so this has to come after the page's last reward has been added.
        challenge.panelRewardList.push_back(std::move(props));
    }
    RectTransform* claim =
        Pinned("rewardPanelClaimBtn", body->Owner(), {0.5f, 0}, {0, 130}, {460, 150});
    challenge.rewardPanelClaimBtn = MakeButton(claim, "button_green");
    AddWord(Stretched("label", claim->Owner(), {30, 20}, {-30, -20}), WordIDs::ClaimID, 60);
    Hide(layer);
    challenge.RewardPanel = layer->Owner();
}

}  // namespace

// Reads into a local object, so the caller gets complete content or nothing. `error` is written on
// failure alone and starts with the file's name.
std::optional<MonthlyChallengeContent> ParseMonthlyChallengeContent(const nlohmann::json& data,
                                                                    const std::string& file,
                                                                    std::string& error) {
    MonthlyChallengeContent content;
    if (std::string e = Read(data, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

// Replaces the kept settings only after the whole file has passed. A failed load returns its error
// and leaves earlier settings in use.
std::string LoadMonthlyChallengeSettings(const std::filesystem::path& contentDir) {
    std::string error;
    const std::filesystem::path path = contentDir / kMonthlyChallengeFile;
    auto data = engine::ReadJsonFile(path, error);
    if (!data) return error;
    auto parsed = ParseMonthlyChallengeContent(*data, path.string(), error);
    if (!parsed) return error;
    KeptSettings() = std::move(*parsed);
    return {};
}

// Loads from the game's content folder when nothing is kept yet. `kept` refers to the same store
// that the load fills, so it holds the new value straight after a success.
const MonthlyChallengeContent& MonthlyChallengeSettings() {
    std::optional<MonthlyChallengeContent>& kept = KeptSettings();
    if (!kept) {
        if (std::string error = LoadMonthlyChallengeSettings(GameContent::Folder());
            !error.empty()) {
            engine::LogError(error);
            // After a failed load the struct's defaults are kept, so callers get a valid
            // reference, and later calls don't read the file or log the error again.
            kept.emplace();
        }
    }
    return *kept;
}

// Works on a menu whose buttons are already filled in, since the indicator is attached to the
// daily quest button. The settings are read before any object is made.
MonthlyChallenge* BuildMonthlyChallenge(MainMenuManager& menu, SceneObject* root) {
    const MonthlyChallengeContent& content = MonthlyChallengeSettings();
    RectTransform* holder = Stretched("MonthlyChallenge", root);
    auto* challenge = holder->Owner()->AddComponent<MonthlyChallenge>();
    challenge->levelRequiredToUnlock = content.levelRequiredToUnlock;
    challenge->mainMenuManager = &menu;
    // One button face for each state a day can be in. The grid gives all cells the blue face, the
    // same art as `normalSprite`.
    challenge->completeSprite = GameContent::Sprite("button_green");
    challenge->currentSprite = GameContent::Sprite("button_orange");
    challenge->normalSprite = GameContent::Sprite("button_blue");
    challenge->failedSprite = GameContent::Sprite("button_red");
    challenge->disabledSprite = GameContent::Sprite("button_grey");

    // The component's first child is the panel; the popup draws over it.
    RectTransform* panel = DimmedLayer("challengePanel", holder->Owner());
    RectTransform* frame = Panel("frame", panel->Owner(), {0, kFrameY}, kFrameSize);
    TitleRibbon(frame->Owner(), WordIDs::MonthlyChallengeID);
    Button* close = RoundButton("questCloseBtn", frame->Owner(), {1, 1}, {-20, -20}, 130,
                                "button_round_red", "icon_close", 78);
    challenge->questCloseBtn = close;
    BuildMonthRow(*challenge, frame->Owner());
    BuildGrid(*challenge, frame->Owner());
    BuildProgress(*challenge, frame->Owner());
    BuildActions(*challenge, frame->Owner());
    // Hides the panel and not the holder, which leaves the component's own object active.
    Hide(panel);
    BuildRewardPanel(*challenge, holder->Owner(), content);

    AllMenuButtons& b = menu.mUI.mButtons;
    challenge->questBtnMenu = b.dailyQuest;
    // A menu without this button still gets a working challenge, just without the alert badge.
    if (Button* quest = b.dailyQuest.Get()) {
        // After the lock label, which must stay the button's first child.
        RectTransform* mark = Widget("indicator", quest->Owner(), {66, 66}, {64, 64});
        AddIcon(mark, "badge_alert");
        Hide(mark);
        challenge->indicator = mark->Owner();
    }
    // Both listeners below capture this Ref and test it, so an event raised after the menu is gone
    // does nothing.
    const Ref<MainMenuManager> m(&menu);
    challenge->OnRewardClaim.AddSceneListener([m] {
        if (m) m->UpdateUIEconomy();
    });
    // Out of tickets: the currency store opens on its silver tickets.
    challenge->OnNotTicketsAvailble.AddSceneListener([m] {
        // Invokes the store button's own click event, so its listeners run as they would for a
        // tap. With no such button in the menu, nothing opens.
        if (m && m->mUI.mButtons.silverTicketStore) {
            m->mUI.mButtons.silverTicketStore->onClick.Invoke();
        }
    });
    return challenge;
}

}  // namespace game
