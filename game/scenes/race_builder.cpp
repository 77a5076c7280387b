#include "game/scenes/race_builder.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/live/race_manager.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/word_ids.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/live_reward_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {
namespace {

using namespace widgets;
using engine::Button;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

// --- content ------------------------------------------------------------------------------------

/// The race panels have room for this many lanes.
constexpr std::size_t kMaxRacers = 5;
/// A computer racer's name tag holds this many letters at its font.
constexpr std::size_t kMaxNameLength = 6;


// Catches misspelt keys, which would otherwise be ignored without a word. Callers check first that
// the value is an object. The path is joined with a dot, as in "rewards[0].amount: unknown entry",
// while an empty path, used for the top level, gives the bare key.
std::string OnlyKeys(const nlohmann::json& v, const std::string& at,
                     std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : v.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return (at.empty() ? "" : at + ".") + key + ": unknown entry";
        }
    }
    return {};
}

std::string ReadReward(const nlohmann::json& v, const std::string& at, RaceRewardContent& out) {
    if (!v.is_object()) return at + ": must be an object, got " + DescribeJson(v);
    if (std::string e = OnlyKeys(v, at, {"rewardType", "rewardAmount", "rewardIcon"}); !e.empty()) {
        return e;
    }
    if (!v.contains("rewardType")) return at + ".rewardType: missing";
    const nlohmann::json& type = v.at("rewardType");
    const std::optional<RewardType> found = RewardTypeNamed(type);
    if (!found) return at + ".rewardType: must be a reward type name, got " + DescribeJson(type);
    out.rewardType = *found;
    if (!v.contains("rewardAmount")) return at + ".rewardAmount: missing";
    const std::optional<std::int64_t> amount = engine::JsonWholeNumber(v.at("rewardAmount"));
    const bool currency = out.rewardType == RewardType::GoldScrew ||
                          out.rewardType == RewardType::SilverTicket ||
                          out.rewardType == RewardType::BlueTicket;
    const int low = currency ? 1 : 0;
    if (!amount || *amount < low || *amount > 1000000) {
        return at + ".rewardAmount: must be a whole number from " + std::to_string(low) +
               " to 1000000, got " + DescribeJson(v.at("rewardAmount"));
    }
    out.rewardAmount = static_cast<int>(*amount);
    if (!v.contains("rewardIcon")) return at + ".rewardIcon: missing";
    const nlohmann::json& icon = v.at("rewardIcon");
    if (!icon.is_string() || icon.get<std::string>().empty()) {
        return at + ".rewardIcon: must be an art name, got " + DescribeJson(icon);
    }
    out.rewardIcon = icon.get<std::string>();
    return {};
}

std::string ReadNames(const nlohmann::json& data, const std::string& key, std::size_t atLeast,
                      std::size_t maxLength, std::vector<std::string>& out) {
    if (!data.contains(key)) return key + ": missing";
    const nlohmann::json& list = data.at(key);
    if (!list.is_array() || list.size() < atLeast) {
        return key + ": must be a list of at least " + std::to_string(atLeast) + " names, got " +
               DescribeJson(list);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& v = list[i];
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!v.is_string() || v.get<std::string>().empty() ||
            v.get<std::string>().size() > maxLength) {
            return at + ": must be a text of 1 to " + std::to_string(maxLength) +
                   " characters, got " + DescribeJson(v);
        }
        out.push_back(v.get<std::string>());
    }
    return {};
}

std::string ReadRacers(const nlohmann::json& data, const std::string& key,
                       std::set<std::string>& ids, std::vector<RacerContent>& out) {
    if (!data.contains(key)) return key + ": missing";
    const nlohmann::json& list = data.at(key);
    if (!list.is_array() || list.size() < 2 || list.size() > kMaxRacers) {
        return key + ": must be a list of 2 to " + std::to_string(kMaxRacers) + " racers, got " +
               DescribeJson(list);
    }
    int players = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& v = list[i];
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!v.is_object()) return at + ": must be an object, got " + DescribeJson(v);
        if (std::string e = OnlyKeys(v, at, {"ID", "isPlayer"}); !e.empty()) return e;
        if (!v.contains("ID") || !v.at("ID").is_string() || v.at("ID").get<std::string>().empty()) {
            return at + ".ID: must be a non-empty text";
        }
        RacerContent racer;
        racer.ID = v.at("ID").get<std::string>();
        // Two racers with one ID would share their stored counts.
        if (!ids.insert(racer.ID).second) return at + ".ID: \"" + racer.ID + "\" is used twice";
        if (v.contains("isPlayer")) {
            if (!v.at("isPlayer").is_boolean()) return at + ".isPlayer: must be true or false";
            racer.isPlayer = v.at("isPlayer").get<bool>();
        }
        players += racer.isPlayer;
        out.push_back(std::move(racer));
    }
    if (players != 1) return key + ": exactly one racer must be the player, got " + std::to_string(players);
    return {};
}

std::string Read(const nlohmann::json& data, RaceContent& out) {
    if (!data.is_object()) return "must be an object, got " + DescribeJson(data);
    if (std::string e = OnlyKeys(data, "",
                                 {"_comment", "unlockAfterLevel", "rewards", "skins", "rankSprites",
                                  "aiNames", "ballonRacers", "screwRacers"});
        !e.empty()) {
        return e;
    }
    if (!data.contains("unlockAfterLevel")) return "unlockAfterLevel: missing";
    const std::optional<std::int64_t> unlock = engine::JsonWholeNumber(data.at("unlockAfterLevel"));
    if (!unlock || *unlock < 0 || *unlock > 100000) {
        return "unlockAfterLevel: must be a whole number from 0 to 100000, got " +
               DescribeJson(data.at("unlockAfterLevel"));
    }
    out.unlockAfterLevel = static_cast<int>(*unlock);
    if (!data.contains("rewards")) return "rewards: missing";
    const nlohmann::json& rewards = data.at("rewards");
    if (!rewards.is_array() || rewards.empty()) {
        return "rewards: must be a list of at least one reward, got " + DescribeJson(rewards);
    }
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        RaceRewardContent entry;
        if (std::string e = ReadReward(rewards[i], "rewards[" + std::to_string(i) + "]", entry);
            !e.empty()) {
            return e;
        }
        out.rewards.push_back(std::move(entry));
    }
    if (std::string e = ReadNames(data, "skins", 1, 64, out.skins); !e.empty()) return e;
    if (std::string e = ReadNames(data, "aiNames", 1, kMaxNameLength, out.aiNames); !e.empty()) {
        return e;
    }
    std::set<std::string> ids;
    if (std::string e = ReadRacers(data, "ballonRacers", ids, out.ballonRacers); !e.empty()) {
        return e;
    }
    if (std::string e = ReadRacers(data, "screwRacers", ids, out.screwRacers); !e.empty()) return e;
    const std::size_t places = std::max(out.ballonRacers.size(), out.screwRacers.size());
    if (std::string e = ReadNames(data, "rankSprites", places, 64, out.rankSprites); !e.empty()) {
        return e + " (one place badge per racer)";
    }
    return {};
}

// Holds the settings between LoadRaceSettings and RaceSettings. It stays empty until a load
// succeeds, and a later load that fails leaves the earlier settings in place.
std::optional<RaceContent>& KeptSettings() {
    static std::optional<RaceContent> kept;
    return kept;
}

// Records that a load was attempted, whether or not it worked. RaceSettings would otherwise read a
// broken file and log its error again on every call.
bool& SettingsTried() {
    static bool tried = false;
    return tried;
}

// --- widgets ------------------------------------------------------------------------------------

constexpr Vec2 kPanelSize{960, 1500};
constexpr Vec2 kWideButton{580, 150};
/// The racers' lanes, and the climb from the start line up to the finish line.
constexpr float kLaneGap = 180;
// A racer climbs from 400 - 770 = -370 to 400 in the race panel's coordinates. The lanes, the
// start marker and each racer's first position are all derived from these two values, so they move
// together.
constexpr float kFinishY = 400;
constexpr float kClimb = 770;
// Must stay narrower than the lane gap, or neighbours overlap: 170 in a gap of 180 leaves 10
// units. With the maximum of 5 racers the outer centres lie at -360 and 360, so the row is 720 +
// 170 = 890 wide and fits in the panel's 960.
constexpr Vec2 kRacerSize{170, 340};
/// The mascot art's proportions (360 x 520).
constexpr Vec2 kMascotSize{118, 170};
/// Above the gameplay screen, below the test-ad overlay.
constexpr int kCanvasOrder = 100;

// Adds no click action; the caller attaches one or hands the button on. The label may overflow
// sideways, so a long translation stays on one line instead of wrapping inside the button.
Button* WideButton(const char* name, SceneObject* parent, Vec2 pos, std::string_view face,
                   WordIDs word) {
    RectTransform* rt = Widget(name, parent, pos, kWideButton);
    Button* button = MakeButton(rt, face);
    AddWord(Stretched("label", rt->Owner(), {30, 18}, {-30, -12}), word, 60)->horizontalOverflow =
        engine::HorizontalWrapMode::Overflow;
    return button;
}

// Sits at the panel's top right corner and gets no action here. ConnectRaces later finds these
// buttons by name, so the name given here must match the one in its list.
Button* CloseButton(const char* name, SceneObject* panel) {
    RectTransform* close = Pinned(name, panel, {1, 1}, {-20, -20}, {130, 130});
    Button* button = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {78, 78}), "icon_close");
    return button;
}

/// A panel over a dimmed layer, hidden; returns the panel (the layer is its parent).
SceneObject* PanelLayer(const char* name, SceneObject* root, Vec2 size, WordIDs title,
                        engine::Ref<SceneObject>& field) {
    RectTransform* layer = DimmedLayer(name, root);
    // The field receives the dimmed layer, not the panel inside it, so switching that one object
    // shows or hides the dimming and the panel together. Callers get the inner panel back to fill
    // it.
    field = layer->Owner();
    RectTransform* panel = Panel("panel", layer->Owner(), {0, -20}, size);
    TitleRibbon(panel->Owner(), title);
    Hide(layer);
    return panel->Owner();
}

/// The looks of a racer or a podium place: a first and a last child that never switch, with one
/// figure per look between them.
SceneObject* LookHolder(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        const RaceContent& content, const char* back, Vec2 backPos,
                        Vec2 backSize, Vec2 lookPos, Vec2 lookSize) {
    // The child order is a contract: back at index 0, look n at index n + 1, front last. With 3
    // skins the looks are children 1 to 3 and the front is child 4. The back object is made even
    // without art, so the indexes never shift.
    RectTransform* holder = Pinned(name, parent, anchor, pos, size);
    RectTransform* first = Pinned("back", holder->Owner(), {0.5f, 0}, backPos, backSize);
    if (back) AddIcon(first, back);
    for (std::size_t look = 0; look < content.skins.size(); ++look) {
        const std::string lookName = "look" + std::to_string(look);
        RectTransform* figure =
            Pinned(lookName.c_str(), holder->Owner(), {0.5f, 0}, lookPos, lookSize);
        AddIcon(figure, content.skins[look]);
        // All looks begin hidden, so nothing but the back and front shows until one look is
        // switched on.
        Hide(figure);
    }
    // Being the last child, the front lies over whichever look is on. Callers hang the balloon's
    // count or the podium's badge under it for that reason.
    Stretched("front", holder->Owner());
    return holder->Owner();
}

/// The reward a win pays, in a sunken box: its icon and "X" + amount.
void RewardBox(SceneObject* panel, Vec2 pos, engine::Ref<Image>& icon, engine::Ref<Text>& amount) {
    // The gift icon is only a starting picture. The image and the label go into the references
    // passed in, through which the manager can set the real reward.
    RectTransform* box = Widget("rewardBox", panel, pos, {440, 160});
    AddImage(box, "panel_inset", false);
    icon = AddIcon(Widget("rewardIcon", box->Owner(), {-110, 0}, {120, 120}), "icon_gift");
    amount = AddLabel(Widget("rewardAmount", box->Owner(), {70, 0}, {240, 120}), 72, kInk);
}

// What differs between the two races. The screw flag picks one of each pair of RaceManager fields
// and object names; hero is the sign above the join panel's figures, and back is the art behind a
// racer's looks, which a null would leave out.
struct Kind {
    bool screw;
    WordIDs title;
    const char* hero;
    const char* back;
};

void BuildJoinPanel(RaceManager& race, SceneObject* root, const Kind& kind,
                    engine::Ref<Image>& icon, engine::Ref<Text>& amount) {
    engine::Ref<SceneObject>& field = kind.screw ? race.screwJoinPanel : race.ballonJoinPanel;
    SceneObject* p = PanelLayer(kind.screw ? "screwJoinPanel" : "ballonJoinPanel", root,
                                {940, 1260}, kind.title, field);
    CloseButton(kind.screw ? "screwRaceJoinCloseBtn" : "ballonRaceJoinCloseBtn", p);
    // Three racers under the kind's picture.
    for (int i = 0; i < 3; ++i) {
        // Gives x positions of -200, 0 and 200. The middle figure is the gold one and stands 30
        // units higher than its neighbours.
        const float x = static_cast<float>(i - 1) * 200;
        const std::string name = "racer" + std::to_string(i);
        RectTransform* figure = Widget(name.c_str(), p, {x, i == 1 ? 260.0f : 230.0f},
                                       {150, 216});
        AddIcon(figure, i == 1 ? "mascot_gold" : (i == 0 ? "mascot_blue" : "mascot_rose"));
        AddIcon(Widget("sign", figure->Owner(), {0, 150}, {110, 110}), kind.hero);
    }
    Text* into = AddLabel(Widget("winRaceIntoText", p, {0, -30}, {820, 200}), 54, kInk);
    into->lineSpacing = 0.95f;
    // The list is shared by both races and follows the build order, so the balloon panel's text
    // comes first and the screw panel's second.
    race.winRaceIntoTexts.push_back(into);
    RewardBox(p, {0, -230}, icon, amount);
    Button* start = WideButton("startBtn", p, {0, -445}, "button_green", WordIDs::StartId);
    // Both join panels call the same StartRace without naming a kind, so the manager itself must
    // know which race is on offer. The Ref makes a click harmless once the manager is destroyed.
    start->onClick.AddSceneListener([r = engine::Ref<RaceManager>(&race)] {
        if (r) r->StartRace();
    });
}

RaceCharacter* BuildRacer(RaceManager& race, SceneObject* lanes, const RacerContent& racer,
                          std::size_t index, std::size_t count, const Kind& kind,
                          const RaceContent& content) {
    // Centres the row around 0 for any number of racers. With 5 racers the first stands at (0 - 2)
    // * 180 = -360; with 4 they stand at -270, -90, 90 and 270. BuildRacePanel repeats this
    // formula for the lane strips, so change both together.
    const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * kLaneGap;
    RectTransform* rt = engine::CreateUiObject(racer.ID, lanes);
    // The pivot is on the top edge, so the position tells where the racer's top is. It starts at
    // -770, and at 0 the top touches the finish line.
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = kRacerSize;
    rt->SetAnchoredPosition({x, -kClimb});
    auto* character = rt->Owner()->AddComponent<RaceCharacter>();
    character->ID = racer.ID;
    character->isPlayer = racer.isPlayer;

    // The kind's sign (a balloon, a screw) over the figure, then the looks.
    SceneObject* looks = LookHolder("skinParent", rt->Owner(), {0.5f, 0}, {0, kRacerSize.y / 2},
                                    kRacerSize, content, kind.back, {0, 262}, {150, 150},
                                    {0, 48 + kMascotSize.y / 2}, kMascotSize);
    character->skinParent = looks;
    // The count rides on the sign.
    RectTransform* tag = Pinned("nameTag", rt->Owner(), {0.5f, 0}, {0, 26}, {172, 56});
    AddImage(tag, "label_dark", false);
    if (!kind.screw) {
        // The count rides on the balloon, the name on the tag.
        engine::Transform& lookChildren = looks->GetTransform();
        // Takes the last child, which LookHolder guarantees to be the front, so the count is drawn
        // over the balloon and is not switched with the looks.
        SceneObject* front = lookChildren.GetChild(lookChildren.ChildCount() - 1)->Owner();
        character->levelsCompletedText =
            AddLabel(Widget("levelsCompletedText", front, {0, 92}, {90, 70}), 50);
        Text* name = AddLabel(Stretched("nameText", tag->Owner(), {6, 0}, {-6, 0}), 48);
        name->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        // Only balloon racers add to nameText and, below, to rankImages. The two lists therefore
        // run in step with ballonRaceCharacters, the player included; adding screw racers would
        // make them longer than that list.
        race.nameText.push_back(name);
    } else {
        // Screw racers carry no names; the screw head's cross would hide a number on it, so the
        // count goes on the tag.
        character->levelsCompletedText =
            AddLabel(Stretched("levelsCompletedText", tag->Owner(), {6, 0}, {-6, 0}), 48);
    }

    // Starts with the first badge as a stand-by picture; the Ref kept in the character lets the
    // place be changed later.
    Image* rank = AddIcon(Pinned("rankImage", rt->Owner(), {0, 1}, {24, -24}, {60, 60}),
                          content.rankSprites.empty() ? "" : content.rankSprites.front());
    character->rankImage = rank;
    if (!kind.screw) race.rankImages.push_back(rank);

    RectTransform* pointer = Pinned("playerPointer", rt->Owner(), {0.5f, 1}, {0, 34}, {56, 56});
    AddIcon(pointer, "race_pointer");
    character->playerPointer = pointer->Owner();
    return character;
}

void BuildRacePanel(RaceManager& race, SceneObject* root, const Kind& kind,
                    const std::vector<RacerContent>& racers, const RaceContent& content) {
    engine::Ref<SceneObject>& field = kind.screw ? race.screwRacePanel : race.ballonRacePanel;
    SceneObject* p = PanelLayer(kind.screw ? "screwRacePanel" : "ballonRacePanel", root, kPanelSize,
                                kind.title, field);
    CloseButton(kind.screw ? "screwRacePanelCloseBtn" : "ballonRacePanelCloseBtn", p);

    RectTransform* clock = Widget("clock", p, {0, 560}, {330, 90});
    AddImage(clock, "hud_pill", false);
    AddIcon(Widget("icon", clock->Owner(), {-115, 0}, {76, 76}), "icon_timer");
    // Each race panel adds its own clock text, the balloon race first, so updating the time left
    // means setting every entry of this list.
    race.timeLeftText.push_back(
        AddLabel(Widget("timeLeftText", clock->Owner(), {35, 0}, {230, 80}), 52));

    RectTransform* track = Widget("track", p, {0, -130}, {880, 1200});
    AddImage(track, "panel_inset", false);
    // The finish line with its flags, and one lane per racer.
    RectTransform* line = Widget("finishLine", p, {0, kFinishY}, {860, 12});
    AddImage(line, "bar_bg", false);
    AddIcon(Widget("flagLeft", line->Owner(), {-400, 40}, {80, 80}), "icon_race_flag");
    AddIcon(Widget("flagRight", line->Owner(), {400, 40}, {80, 80}), "icon_race_flag");
    // This parent has no height and lies on the finish line, so for everything under it y = 0 is
    // the finish and -770 the start.
    RectTransform* lanes = Widget(kind.screw ? "screwLanes" : "ballonLanes", p, {0, kFinishY},
                                  {880, 0});
    for (std::size_t i = 0; i < racers.size(); ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(racers.size() - 1) / 2) *
                        kLaneGap;
        const std::string lane = "lane" + std::to_string(i);
        // The strip is centred at -385 - 170 = -555 and is 1070 long, so it runs from -20 down to
        // -1090. It goes past the start at -770 because a racer hangs 340 units below its top edge
        // and would otherwise stand beyond the strip's end.
        AddImage(Widget(lane.c_str(), lanes->Owner(), {x, -kClimb / 2 - 170}, {40, kClimb + 300}),
                 "race_track", false);
    }
    // The start and finish markers have no size and no picture; they only mark heights. The start
    // marker must agree with the first position set in BuildRacer, or a racer would jump when
    // placed by the marker.
    RectTransform* start = Widget(kind.screw ? "screwStartPoint" : "ballonStartPoint",
                                  lanes->Owner(), {0, -kClimb}, {0, 0});
    RectTransform* finish = Widget(kind.screw ? "screwFinishPoint" : "ballonFinishPoint",
                                   lanes->Owner(), {0, 0}, {0, 0});
    (kind.screw ? race.screwStartPoint : race.ballonStartPoint) = start->Owner();
    (kind.screw ? race.screwFinishPoint : race.ballonFinishPoint) = finish->Owner();
    auto& characters = kind.screw ? race.screwRaceCharacters : race.ballonRaceCharacters;
    // A second loop, after all the strips, so that the racers come later among the children and
    // are drawn over them. The order of the list is the order in the settings file, left to right.
    for (std::size_t i = 0; i < racers.size(); ++i) {
        characters.push_back(
            BuildRacer(race, lanes->Owner(), racers[i], i, racers.size(), kind, content));
    }
}

void BuildFinishPanel(RaceManager& race, SceneObject* root, const Kind& kind,
                      const RaceContent& content) {
    engine::Ref<SceneObject>& field = kind.screw ? race.screwFinishPanel : race.ballonFinishPanel;
    SceneObject* p = PanelLayer(kind.screw ? "screwFinishPanel" : "ballonFinishPanel", root,
                                {940, 1300}, WordIDs::CongratulationsID, field);
    AddWord(Widget("message", p, {0, 440}, {820, 100}), WordIDs::YouWonTheRaceID, 60, kInk);
    if (kind.screw) {
        AddImage(Widget("podium", p, {0, -30}, {720, 300}), "race_podium", false);
        // The steps' tops, left second, middle first, right third.
        struct Place {
            const char* name;
            engine::Ref<SceneObject>* field;
            float x, stepTop;
            const char* badge;
        };
        // Only the number of badges matters here, as the podium uses fixed art names. With 2
        // badges in the settings the third step stays without one.
        const std::size_t badges = content.rankSprites.size();
        const Place places[] = {
            {"screw2ndPos", &race.screw2ndPos, -235, 10, badges > 1 ? "race_rank_2" : ""},
            {"screw1stPos", &race.screw1stPos, 0, 100, "race_rank_1"},
            {"screw3rdPos", &race.screw3rdPos, 235, -40, badges > 2 ? "race_rank_3" : ""},
        };
        for (const Place& place : places) {
            // The 108 is half the figure's height of 216. For the first place the step top of 100
            // puts the holder's centre at 208 and its lower edge at 88; the figure's centre is 120
            // above that edge, again 208, so its feet stand at 100, right on the step.
            SceneObject* holder =
                LookHolder(place.name, p, {0.5f, 0.5f}, {place.x, place.stepTop + 108},
                           {200, 240}, content, nullptr, {0, 0}, {10, 10}, {0, 120},
                           {150, 216});
            // The place badge on the step, as the holder's last child (never switched).
            engine::Transform& t = holder->GetTransform();
            SceneObject* front = t.GetChild(t.ChildCount() - 1)->Owner();
            AddIcon(Pinned("badge", front, {0.5f, 0}, {0, -55}, {80, 80}),
                    content.rankSprites.empty() ? "" : place.badge);
            *place.field = holder;
        }
    } else {
        AddIcon(Widget("trophy", p, {0, 120}, {300, 300}), "icon_trophy");
        AddIcon(Widget("balloonLeft", p, {-250, 200}, {150, 150}), "icon_balloon");
        AddIcon(Widget("balloonRight", p, {250, 240}, {150, 150}), "icon_balloon");
    }
    RewardBox(p, {0, -300}, kind.screw ? race.screwRewardIcon : race.ballonRewardIcon,
              kind.screw ? race.screwRewardAmount : race.ballonRewardAmount);
    Button* claim = WideButton("claimBtn", p, {0, -490}, "button_green", WordIDs::ClaimID);
    // One ClaimReward serves both races, as StartRace does on the join panels.
    claim->onClick.AddSceneListener([r = engine::Ref<RaceManager>(&race)] {
        if (r) r->ClaimReward();
    });
}

void BuildFailPanel(RaceManager& race, SceneObject* root) {
    SceneObject* p = PanelLayer("failPanel", root, {900, 960}, WordIDs::OopsID, race.failPanel);
    AddIcon(Widget("timer", p, {0, 180}, {240, 240}), "icon_timer");
    Text* message = AddWord(Widget("message", p, {0, -70}, {800, 200}),
                            WordIDs::YouhavelosttheractryagainlaterId, 56, kInk);
    message->lineSpacing = 0.95f;
    // Both races share this panel. The button is stored in the manager without a click action, so
    // whoever uses failBtn has to attach one.
    race.failBtn = WideButton("failBtn", p, {0, -300}, "button_orange", WordIDs::OkId);
}

void BuildStatusPanel(RaceManager& race, SceneObject* root, std::size_t rows,
                      const RaceContent& content) {
    // It shows on the level's completion panel, over its figure and above its time line.
    RectTransform* panel =
        Widget("statusPanel", root, {0, 22}, {820, 130 + 76 * static_cast<float>(rows)});
    AddImage(panel, "panel_inset", false);
    AddWord(Pinned("title", panel->Owner(), {0.5f, 1}, {0, -44}, {760, 64}),
            WordIDs::RaceProgressID, 50, kInk)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string name = "raceStatsCard" + std::to_string(i);
        // Rows are 76 apart and 72 high, which leaves gaps of 4. For 5 rows the centres run from
        // -114 to -418 and the last row ends at -454, inside the panel height of 130 + 5 * 76 =
        // 510.
        const float y = static_cast<float>(i) * -76 - 114;
        RectTransform* row = Pinned(name.c_str(), panel->Owner(), {0.5f, 1}, {0, y}, {760, 72});
        RaceStatsCard card;
        RectTransform* pointer = Widget("pointer", row->Owner(), {-350, 0}, {44, 44});
        AddIcon(pointer, "race_pointer");
        // The same art stands above a racer on the track; here it stands beside the picture, so it
        // gets a quarter turn.
        pointer->GetTransform().SetLocalEulerAngles({0, 0, 90});
        card.pointer = pointer->Owner();
        // The first skin is only a starting picture. The call needs a non-empty list, which Read
        // ensures; content put together by hand must have at least one skin as well.
        card.skin = AddIcon(Widget("skin", row->Owner(), {-285, 0}, {54, 78}),
                            content.skins.front());
        RectTransform* bar = Widget("bar", row->Owner(), {10, 0}, {460, 44});
        AddImage(bar, "bar_bg", false);
        Image* fill = AddImage(Stretched("fillBar", bar->Owner(), {6, 6}, {-6, -6}), "bar_fill",
                               false);
        // Progress is shown by revealing the picture from the left, so the bar keeps its size and
        // its art is not squeezed. It begins empty, at 0.
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->fillOrigin = engine::FillOrigin::Left;
        fill->SetFillAmount(0);
        card.fillBar = fill;
        card.levelCompleted =
            AddLabel(Widget("levelCompleted", row->Owner(), {315, 0}, {130, 70}), 48, kInk);
        // There is a card for the larger of the two line-ups, so a race with fewer racers leaves
        // the last cards unused.
        race.raceStatsCard.push_back(card);
    }
    race.statusPanel = panel->Owner();
    Hide(panel);
}

}  // namespace

// --- content ------------------------------------------------------------------------------------

std::optional<RaceContent> ParseRaceContent(const nlohmann::json& data, const std::string& file,
                                            std::string& error) {
    // Filled locally and returned only when every check has passed, so a caller never sees
    // half-read settings.
    RaceContent content;
    if (std::string e = Read(data, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<RaceContent> LoadRaceContent(const std::filesystem::path& contentDir,
                                           std::string& error) {
    const std::filesystem::path path = contentDir / kRacesFile;
    // Passes on an error from reading the file unchanged, and hands the full path to the parser so
    // that its messages name the file.
    auto data = GameContent::ReadJson(path, error);
    if (!data) return std::nullopt;
    return ParseRaceContent(*data, path.string(), error);
}

std::string LoadRaceSettings(const std::filesystem::path& contentDir) {
    // Set before the reading starts, so that a failed attempt counts too. The caller receives that
    // error and decides what to do; RaceSettings will not try again.
    SettingsTried() = true;
    std::string error;
    auto loaded = LoadRaceContent(contentDir, error);
    if (!loaded) return error;
    KeptSettings() = std::move(*loaded);
    return {};
}

// Normally returns what the start-up load kept. If no load was attempted, it reads the content
// folder itself once and logs an error. The result is empty after a failure, so callers must test
// it.
const std::optional<RaceContent>& RaceSettings() {
    if (!SettingsTried()) {
        if (std::string error = LoadRaceSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
        }
    }
    return KeptSettings();
}

// --- the object ---------------------------------------------------------------------------------

RaceManager* BuildRaceManager(const RaceContent& content) {
    // Balloon panels are built before screw panels at each step. The lists that both races share
    // take their order from this, so swapping two calls would exchange the entries.
    SceneObject* root = engine::CreateObject("RaceManager");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    canvas->sortingOrder = kCanvasOrder;
    auto* race = root->AddComponent<RaceManager>();
    race->unlockAfterLevelSetting = content.unlockAfterLevel;
    for (const RaceRewardContent& reward : content.rewards) {
        race->Rewards.push_back(
            {reward.rewardType, reward.rewardAmount, GameContent::Sprite(reward.rewardIcon)});
    }
    // Keeps the order of the settings, so entry n here is the same look as the figure named "look"
    // + n that LookHolder builds.
    for (const std::string& look : content.skins) race->skins.push_back(GameContent::Sprite(look));
    for (const std::string& badge : content.rankSprites) {
        race->rankSprites.push_back(GameContent::Sprite(badge));
    }
    race->aiNames = content.aiNames;

    const Kind balloon{false, WordIDs::BallonRaceID, "icon_balloon", "icon_balloon"};
    const Kind screw{true, WordIDs::ScrewRaceID, "icon_race_flag", "screw_gold"};
    BuildJoinPanel(*race, root, balloon, race->rewardIcon, race->rewardAmountText);
    BuildJoinPanel(*race, root, screw, race->screwJoinRewardIcon, race->screwJoinRewardAmount);
    BuildRacePanel(*race, root, balloon, content.ballonRacers, content);
    BuildRacePanel(*race, root, screw, content.screwRacers, content);
    BuildFinishPanel(*race, root, balloon, content);
    BuildFinishPanel(*race, root, screw, content);
    BuildFailPanel(*race, root);
    BuildStatusPanel(*race, root,
                     std::max(content.ballonRacers.size(), content.screwRacers.size()), content);
    return race;
}

// Can be called for each new menu. An existing manager is kept, with whatever it holds, and only
// its links to the menu are renewed. If there is none and the settings could not be read, the
// function returns and the menu gets no races.
void ConnectRaces(MainMenuManager& menu) {
    RaceManager* race = RaceManager::Instance();
    if (!race) {
        const std::optional<RaceContent>& content = RaceSettings();
        if (!content) return;
        race = BuildRaceManager(*content);
    }
    race->mainMenu = &menu;
    AllMenuButtons& b = menu.mUI.mButtons;
    // Pairs each close button's object name with the menu field that should hold it. A name that
    // is not found leaves its field as it was, without an error, so renaming a button in the panel
    // builders means renaming it here too.
    const std::pair<const char*, engine::Ref<Button>*> closes[] = {
        {"ballonRaceJoinCloseBtn", &b.ballonRaceJoinCloseBtn},
        {"ballonRacePanelCloseBtn", &b.ballonRacePanelCloseBtn},
        {"screwRaceJoinCloseBtn", &b.screwRaceJoinCloseBtn},
        {"screwRacePanelCloseBtn", &b.screwRacePanelCloseBtn},
    };
    for (const auto& [name, field] : closes) {
        if (SceneObject* o = race->Owner()->FindDescendant(name, true)) {
            *field = o->GetComponent<Button>();
        }
    }
}

}  // namespace game
