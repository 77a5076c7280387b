/*
 * Turns the reward calendar's JSON into checked content and builds the calendar and its bonus
 * popup from it. Read walks the file and hands each day to ReadDay; an empty string means success,
 * and the first error ends the parse and becomes the reported line. Loaded content stays in the
 * static behind Kept, filled by LoadDailyRewardSettings or, on first use, by DailyRewardSettings.
 * BuildDailyReward creates the DailyReward component first, because the two builders it then calls
 * store the widgets they make in that component's fields.
 */
#include "game/scenes/daily_reward_builder.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_library.hpp"
#include "game/live/daily_reward.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

using namespace widgets;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

namespace {

// Reference layout, canvas units (1080 x 1920).
constexpr Vec2 kPanelSize{980, 1480};
// Four tiles and three gaps take 4 * 205 + 3 * 18 = 874 units, which fits the panel's width of
// 980.
constexpr Vec2 kTileSize{205, 270};
constexpr float kTileGap = 18;
constexpr int kTileColumns = 4;
/// The tiles' rows are centred between the title and the bonus strip.
constexpr float kTilesTop = 570;
// The middle between this and kTilesTop, 160, is where the block of rows is centred. Twelve days
// make three rows, 846 high, which end at 160 - 423 = -263, just above the bonus strip's top edge
// at -345 + 80 = -265; taller tiles or a wider gap would run into the strip.
constexpr float kTilesBottom = -250;
// Enters only the offset of the attention mark on the menu button: 176 / 2 - 22 = 66 along both
// axes.
constexpr float kFeatureSize = 176;

// The calendar pays the currencies and two look kinds; the others are not offered by it.
constexpr std::initializer_list<RewardType> kCalendarKinds = {
    RewardType::GoldScrew, RewardType::SilverTicket, RewardType::BlueTicket, RewardType::BgScreen,
    RewardType::ScrewSkin};

// Fills out field by field, so after an error it may hold part of a day; Read passes a local and
// drops it in that case. The path in at, such as rewards[2], tells the designer which day a
// message is about.
std::string ReadDay(const nlohmann::json& v, const std::string& at, DailyRewardDayContent& out,
                    const std::function<bool(const std::string&)>& artExists) {
    // Key problems have to be caught before the at() calls below, which throw on an absent key
    // instead of giving an error line.
    if (std::string e = CheckObjectKeys(v,
                                        {"dayName", "rewardsCount", "bonusRewardType",
                                         "bonusRewardAmount", "bonusRewardSprite"},
                                        at);
        !e.empty()) {
        return e;
    }
    const nlohmann::json& name = v.at("dayName");
    if (!name.is_string() || name.get<std::string>().empty()) {
        return at + ".dayName: must be a store key (a text), got " + DescribeJson(name);
    }
    out.dayName = name.get<std::string>();
    const nlohmann::json& list = v.at("rewardsCount");
    // BuildTile has places for two rewards, at x -48 and 48. A third would land at 144, beyond the
    // tile's half width of 102.5.
    if (!list.is_array() || list.empty() || list.size() > 2) {
        return at + ".rewardsCount: must list one or two rewards, got " + DescribeJson(list);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        RewardEntryContent reward;
        if (std::string e =
                ReadRewardEntry(list[i], at + ".rewardsCount[" + std::to_string(i) + "]",
                                kCalendarKinds, reward, artExists);
            !e.empty()) {
            return e;
        }
        out.rewardsCount.push_back(std::move(reward));
    }
    if (std::string e = ReadRewardType(v.at("bonusRewardType"), at + ".bonusRewardType",
                                       kCalendarKinds, out.bonus.Type);
        !e.empty()) {
        return e;
    }
    if (std::string e =
            ReadWholeNumber(v, "bonusRewardAmount", 1, 100000, out.bonus.rewardAmount, at);
        !e.empty()) {
        return e;
    }
    // The result of this last check is the result of the whole day.
    return ReadArtName(v, "bonusRewardSprite", out.bonus.rewardSprite, at, artExists);
}

std::string Read(const nlohmann::json& data, DailyRewardContent& out,
                 const std::function<bool(const std::string&)>& artExists) {
    if (std::string e = CheckObjectKeys(data, {"levelUnlockCount", "isDebug", "rewards"});
        !e.empty()) {
        return e;
    }
    // Zero is accepted here, while the bonus amount of a day starts at 1.
    if (std::string e = ReadWholeNumber(data, "levelUnlockCount", 0, 100000, out.levelUnlockCount);
        !e.empty()) {
        return e;
    }
    const nlohmann::json& debug = data.at("isDebug");
    if (!debug.is_boolean()) return "isDebug: must be true or false, got " + DescribeJson(debug);
    out.isDebug = debug.get<bool>();
    const nlohmann::json& days = data.at("rewards");
    // The type test comes first because size() also answers for other JSON kinds: for an object it
    // gives the number of keys.
    if (!days.is_array() || days.size() < static_cast<std::size_t>(kMinRewardDays) ||
        days.size() > static_cast<std::size_t>(kMaxRewardDays)) {
        return "rewards: must list " + std::to_string(kMinRewardDays) + " to " +
               std::to_string(kMaxRewardDays) + " days, got " + DescribeJson(days);
    }
    // Holds its own copies of the keys seen so far, so a day can still be moved into out.days
    // after its key was inserted.
    std::set<std::string> names;
    for (std::size_t i = 0; i < days.size(); ++i) {
        DailyRewardDayContent day;
        const std::string at = "rewards[" + std::to_string(i) + "]";
        if (std::string e = ReadDay(days[i], at, day, artExists); !e.empty()) return e;
        // Two days under one key would share a claimed flag: claiming one would claim both.
        if (!names.insert(day.dayName).second) {
            return at + ".dayName: \"" + day.dayName + "\" is used by an earlier day";
        }
        out.days.push_back(std::move(day));
    }
    return {};
}

// A function-local static, created on first call and shared by the whole process. It is empty
// until a load succeeds or DailyRewardSettings puts default content in it.
std::optional<DailyRewardContent>& Kept() {
    static std::optional<DailyRewardContent> kept;
    return kept;
}

/// One day's tile: the rewards (child 0), the caption (child 1) and the claimed mark (child 2).
RewardItem BuildTile(SceneObject* parent, Vec2 pos, const DailyRewardDayContent& day) {
    RewardItem item;
    item.dayName = day.dayName;
    RectTransform* tile = Widget("rewardUiObject", parent, pos, kTileSize);
    AddImage(tile, "day_tile", false);
    item.rewardUiObject = tile->Owner();

    RectTransform* holder = Stretched("rewards", tile->Owner());
    // The loop below appends, so the list must start empty for entry i to match
    // day.rewardsCount[i].
    item.rewardsCount.clear();
    const float n = static_cast<float>(day.rewardsCount.size());
    // Two rewards share the tile with icons of 92 centred 96 apart, which leaves 4 between them. A
    // lone reward gets an icon of 124 in the middle.
    const float icon = n > 1 ? 92 : 124;
    for (std::size_t i = 0; i < day.rewardsCount.size(); ++i) {
        const RewardEntryContent& entry = day.rewardsCount[i];
        const float x = n > 1 ? (static_cast<float>(i) - 0.5f) * 96 : 0;
        RewardsData data;
        data.Type = entry.Type;
        data.rewardAmount = entry.rewardAmount;
        data.rewardSprite = GameContent::Sprite(entry.rewardSprite);
        data.rewardimage = AddIcon(Widget("rewardimage", holder->Owner(), {x, 6}, {icon, icon}),
                                   entry.rewardSprite);
        // Only the reference is kept; the amount is not written into the label here. The width of
        // 96 equals the spacing of a pair, so neighbouring labels meet without overlapping.
        data.rewardAmountText = OneLine(AddLabel(
            Widget("rewardAmountText", holder->Owner(), {x, -84}, {n > 1 ? 96.0f : 190.0f, 62}),
            n > 1 ? 48.0f : 52.0f, kInk));
        item.rewardsCount.push_back(std::move(data));
    }
    item.dayNameText = OneLine(
        AddLabel(Pinned("dayNameText", tile->Owner(), {0.5f, 1}, {0, -36}, {190, 62}), 48, kInk));
    // Over the lower right of the pictures, clear of the caption.
    RectTransform* mark = Widget("claimedMark", tile->Owner(), {52, -20}, {92, 92});
    AddIcon(mark, "badge_tick");
    // The item gets no pointer to the mark, so code that shows it must find it by its place or
    // name under the tile. Changing the order of the tile's children would break a lookup by
    // place.
    Hide(mark);

    // The tile draws nothing for the bonus; the item only carries its data, and the picture and
    // count for it are in the strip below the tiles.
    item.bonusRewardType = day.bonus.Type;
    item.bonusRewardAmount = day.bonus.rewardAmount;
    item.bonusRewardSprite = GameContent::Sprite(day.bonus.rewardSprite);
    return item;
}

// Lays out one tile per day and leaves the layer hidden. An empty day list is valid input: the
// tile loop does not run and the rest of the panel is still built.
void BuildCalendar(DailyReward& daily, SceneObject* owner, const DailyRewardContent& content) {
    RectTransform* layer = DimmedLayer("calendar", owner);
    // Low enough that a banner over the top of the screen leaves the title free.
    RectTransform* panel = Panel("panel", layer->Owner(), {0, -50}, kPanelSize);
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::DailyRewardID);
    RectTransform* close = Pinned("closeBtn", p, {1, 1}, {-24, -24}, {140, 140});
    daily.closeBtn = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {84, 84}), "icon_close");

    const int count = static_cast<int>(content.days.size());
    // Rounds up, so seven days give (7 + 3) / 4 = 2 rows. Their block is 2 * 270 + 18 = 558 high,
    // its top is 160 + 279 = 439, and the rows are centred at y 304 and 16.
    const int rows = (count + kTileColumns - 1) / kTileColumns;
    const float blockHeight =
        static_cast<float>(rows) * kTileSize.y + static_cast<float>(rows - 1) * kTileGap;
    const float top = (kTilesTop + kTilesBottom) / 2 + blockHeight / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / kTileColumns;
        // The last row may be short and is centred on its own width. With seven days it holds
        // three tiles, 651 wide, at x -223, 0 and 223, while the full row above starts at -334.5.
        const int inRow = std::min(kTileColumns, count - row * kTileColumns);
        const float rowWidth =
            static_cast<float>(inRow) * kTileSize.x + static_cast<float>(inRow - 1) * kTileGap;
        const float x = -rowWidth / 2 + kTileSize.x / 2 +
                        static_cast<float>(i % kTileColumns) * (kTileSize.x + kTileGap);
        const float y = top - kTileSize.y / 2 - static_cast<float>(row) * (kTileSize.y + kTileGap);
        // Tiles are appended in the order of content.days, left to right and top to bottom.
        daily.rewards.push_back(BuildTile(p, {x, y}, content.days[static_cast<std::size_t>(i)]));
    }

    // The bonus of the day to claim, offered for a video once the day is claimed.
    RectTransform* strip = Widget("bonusPreview", p, {0, -345}, {860, 160});
    AddImage(strip, "panel_inset", false);
    // The label below is a child of this picture, so its x of -195 counts from the picture and
    // comes to -285 in the strip.
    daily.bonusRwrdImage = AddIcon(Widget("bonusRwrdImage", strip->Owner(), {-90, 0}, {110, 110}),
                                   "icon_golden_screw");
    // The word goes with the picture: a finished calendar shows neither.
    Text* bonusLabel =
        OneLine(AddWord(Widget("label", daily.bonusRwrdImage->Owner(), {-195, 0}, {240, 110}),
                        WordIDs::BonusID, 56, kInk));
    bonusLabel->alignment = engine::TextAnchor::MiddleLeft;
    daily.bonusRwrdCountText = OneLine(
        AddLabel(Widget("bonusRwrdCountText", strip->Owner(), {30, 0}, {120, 100}), 56, kInk));
    RectTransform* bonus = Pinned("bonusBtn", strip->Owner(), {1, 0.5f}, {-150, 0}, {280, 124});
    daily.bonusBtn = MakeButton(bonus, "button_orange");
    AddIcon(Pinned("icon", bonus->Owner(), {0, 0.5f}, {52, 4}, {74, 74}), "icon_video_ad");
    OneLine(
        AddWord(Stretched("label", bonus->Owner(), {92, 22}, {-14, -8}), WordIDs::WatchADID, 48));

    RectTransform* claim = Widget("claimBtn", p, {0, -565}, {460, 150});
    daily.claimBtn = MakeButton(claim, "button_green");
    // Greyed out until the calendar finds a day due.
    daily.claimBtn->interactable = false;
    OneLine(
        AddWord(Stretched("label", claim->Owner(), {24, 24}, {-24, -10}), WordIDs::ClaimID, 60));

    // Hidden on its own, inside the strip, so showing the calendar layer does not bring up the
    // video offer with it.
    Hide(bonus);
    Hide(layer);
}

// The popup has its own dimmed layer beside the calendar's, not inside it, so either can be shown
// or hidden without the other.
void BuildBonusPopup(DailyReward& daily, SceneObject* owner) {
    RectTransform* layer = DimmedLayer("rewardPanel", owner);
    RectTransform* body = Panel("panel", layer->Owner(), {0, 0}, {820, 900});
    SceneObject* b = body->Owner();
    TitleRibbon(b, WordIDs::BonusRewardID);
    const RewardShow show =
        AddRewardShow(b, 90, {380, 380}, -120, {420, 110}, 90, "rewardClaimBtn", -305);
    daily.rewardImage = show.picture;
    daily.rewardTxt = show.amount;
    daily.rewardClaimBtn = show.claim;
    daily.rewardPanel = layer->Owner();
    Hide(layer);
}

}  // namespace

// Writes error only on failure and then drops the partly filled content. A message reads like
// "daily_reward.json: rewards[2].dayName: ...", with file put in front exactly as the caller gave
// it.
std::optional<DailyRewardContent> ParseDailyRewardContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists) {
    DailyRewardContent content;
    if (std::string e = Read(data, content, artExists); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<DailyRewardContent> LoadDailyRewardContent(const std::filesystem::path& contentDir,
                                                         std::string& error) {
    const std::filesystem::path path = contentDir / kDailyRewardFile;
    auto data = GameContent::ReadJson(path, error);
    if (!data) return std::nullopt;
    engine::SpriteLibrary* art = engine::SpriteLibrary::Current();
    // With no current sprite library the names cannot be looked up, so each one is accepted and
    // the rest of the file is still checked.
    return ParseDailyRewardContent(*data, path.string(), error, [art](const std::string& name) {
        return !art || art->Has(name);
    });
}

// A failed load returns before the assignment, so content kept earlier stays in use. A successful
// one assigns over the same object, so references into its old days do not survive it.
std::string LoadDailyRewardSettings(const std::filesystem::path& contentDir) {
    std::string error;
    auto loaded = LoadDailyRewardContent(contentDir, error);
    if (!loaded) return error;
    Kept() = std::move(*loaded);
    return {};
}

const DailyRewardContent& DailyRewardSettings() {
    std::optional<DailyRewardContent>& kept = Kept();
    if (!kept) {
        // kept refers to the same static that this call fills, which is why it can be dereferenced
        // below. On failure the default content takes its place, so the error is logged once and
        // later calls do not read the file again.
        if (std::string error = LoadDailyRewardSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
            kept.emplace();
        }
    }
    return *kept;
}

DailyReward* BuildDailyReward(MainMenuManager& menu, SceneObject* root,
                              const DailyRewardContent& content) {
    RectTransform* holder = Stretched("DailyReward", root);
    auto* daily = holder->Owner()->AddComponent<DailyReward>();
    daily->levelUnlockCount = content.levelUnlockCount;
    daily->isDebug = content.isDebug;
    daily->currentDay = GameContent::Sprite("day_tile_current");
    daily->ClaimDay = GameContent::Sprite("day_tile_claimed");
    BuildCalendar(*daily, holder->Owner(), content);
    BuildBonusPopup(*daily, holder->Owner());
    // The path repeats the names given in BuildCalendar, which must have run by now. If either
    // object were renamed, panel would be null and the debug button would be left out.
    SceneObject* panel = holder->Owner()->FindDescendant("calendar/panel", true);
    if (content.isDebug && panel) {
        // Under the tiles, on the panel's lower edge.
        RectTransform* debug = Pinned("debugBtn", panel, {0.5f, 0}, {0, 40}, {380, 110});
        daily->debugBtn = MakeButton(debug, "button_grey");
        OneLine(
            AddWord(Stretched("label", debug->Owner(), {24, 14}, {-24, -6}), WordIDs::DebugID, 52));
    }

    // The menu must have set its button before this call. Without one the calendar is still built,
    // but dailyRwrdBtn, UnlockingText and indicator are not assigned here.
    if (engine::Button* button = menu.mUI.mButtons.dailyReward.Get()) {
        daily->dailyRwrdBtn = button;
        daily->UnlockingText = LockLabelText(*button);
        RectTransform* mark = Widget("indicator", button->Owner(),
                                     {kFeatureSize / 2 - 22, kFeatureSize / 2 - 22}, {64, 64});
        AddIcon(mark, "badge_alert");
        Hide(mark);
        daily->indicator = mark->Owner();
    }
    // Holds a Ref that is tested on each claim, not a raw pointer to the menu that could dangle.
    daily->OnRewardClaim.AddSceneListener([m = engine::Ref<MainMenuManager>(&menu)] {
        if (m) m->UpdateUIEconomy();
    });
    return daily;
}

}  // namespace game
