/*
 * Reads the designer's level-end settings and builds the panels shown when a level ends: the tick,
 * the completion panel, the failure panel and the level chest. The settings are parsed strictly,
 * kept in one static slot and read from the content folder on first use if nothing loaded them
 * earlier. BuildLevelEndPanels copies them into the UIManager first, because the failure panel
 * prints the price and the seconds while it is built. Each builder then creates its widgets hidden
 * and stores pointers to them in UIManager, LevelEndShow or CompleteChest, which work the panels
 * from there.
 */
#include "game/scenes/level_end_builder.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/content/json_file.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/level_end_show.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/live/complete_chest.hpp"
#include "game/menu/text_info.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/puzzle_scene.hpp"
#include "game/scenes/skin_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

// The size WideButton uses when none is given, for buttons that carry a word alone.
constexpr Vec2 kWideButton{580, 150};
/// The failure panel's buttons carry a picture beside their word, and are as wide as the buy
/// button above them so that longer translations still read.
constexpr Vec2 kPictureButton{700, 150};
constexpr float kTitleFont = 60;
constexpr float kButtonFont = 56;
constexpr float kBodyFont = 54;

/// Screw characters with a figure, in skin order from skin 1 (child 0 is a placeholder).

// --- content ------------------------------------------------------------------------------------

std::string Read(const nlohmann::json& data, LevelEndContent& out) {
    // An empty result means success; otherwise it is the first problem found, led by the entry's
    // name. By then `out` may be partly filled, so a caller must drop it on an error, as
    // ParseLevelEndContent does.
    if (!data.is_object()) return "must be an object, got " + DescribeJson(data);
    for (const auto& [key, value] : data.items()) {
        // Unknown keys are refused so that a misspelled setting is reported instead of ignored:
        // "winDelays" gives "winDelays: unknown entry". A new setting has to be added to this list
        // as well as read below. "_comment" is let through for the designer's notes.
        if (key != "_comment" && key != "winDelay" && key != "screwAmountToGainTime" &&
            key != "timeToAdd" && key != "chestRewards") {
            return key + ": unknown entry";
        }
    }
    if (!data.contains("winDelay")) return "winDelay: missing";
    const nlohmann::json& delay = data.at("winDelay");
    // The type is tested first because get<double> throws on a value that is not a number. Both
    // ends of the range are accepted, so 0 means no delay.
    if (!delay.is_number() || !std::isfinite(delay.get<double>()) || delay.get<double>() < 0 ||
        delay.get<double>() > 30) {
        return "winDelay: must be seconds from 0 to 30, got " + DescribeJson(delay);
    }
    out.winDelay = delay.get<float>();
    // The price in golden screws that the failure panel prints on its buy button.
    if (std::string e =
            ReadWholeNumber(data, "screwAmountToGainTime", 1, 1000000, out.screwAmountToGainTime);
        !e.empty()) {
        return e;
    }
    // The seconds that price buys, printed on the same button.
    if (std::string e = ReadWholeNumber(data, "timeToAdd", 1, 3600, out.timeToAdd); !e.empty()) {
        return e;
    }
    if (!data.contains("chestRewards")) return "chestRewards: missing";
    const nlohmann::json& rewards = data.at("chestRewards");
    // An empty list is an error too, so a file that passes has at least one reward for the chest.
    if (!rewards.is_array() || rewards.empty()) {
        return "chestRewards: must be a list of at least one reward, got " + DescribeJson(rewards);
    }
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        ChestRewardEntry entry;
        // Names the row in an error, counting from 0: the third reward is "chestRewards[2]".
        const std::string at = "chestRewards[" + std::to_string(i) + "]";
        if (std::string e = ReadRewardRow(rewards[i], at, 1000000, entry); !e.empty()) {
            return e;
        }
        out.chestRewards.push_back(std::move(entry));
    }
    return {};
}

// --- widget helpers -----------------------------------------------------------------------------

using namespace widgets;









/// A wide button with a picture at its left end (when given) and a word beside it.
Button* WideButton(const char* name, SceneObject* parent, Vec2 pos, std::string_view face,
                   std::string_view picture, WordIDs word, Vec2 size = kWideButton) {
    RectTransform* rt = Widget(name, parent, pos, size);
    Button* button = MakeButton(rt, face);
    // Where the label starts, measured from the button's left edge. Without a picture it stays 36.
    // On a button 150 high the picture is 93 wide and placed at 82.5, so it ends at 129, and the
    // label starts at 36 + 93 + 8 = 137.
    float left = 36;
    if (!picture.empty()) {
        const float pictureSize = size.y * 0.62f;
        RectTransform* pic = engine::CreateUiObject("picture", rt->Owner());
        // Both anchors sit at the middle of the left edge, so the picture keeps its distance from
        // that edge whatever the button's width.
        pic->SetAnchors({0, 0.5f}, {0, 0.5f});
        pic->sizeDelta = {pictureSize, pictureSize};
        pic->SetAnchoredPosition({36 + pictureSize / 2, 4});
        AddIcon(pic, picture);
        left += pictureSize + 8;
    }
    // One line, shrunk to the button when a translation is long.
    AddWord(Stretched("label", rt->Owner(), {left, 18}, {-30, -12}), word, kButtonFont)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return button;
}




// Declared ahead of its definition because BuildCompletePanel uses it first.
engine::AudioSource* Source(const char* name, SceneObject* parent, bool loop);

// --- the panels ---------------------------------------------------------------------------------

void BuildTick(UIManager& ui, SceneObject* root) {
    // A plain stretched layer, not a dimmed one like the panels below.
    RectTransform* layer = Stretched("tickPanel", root);
    AddIcon(Widget("tick", layer->Owner(), {0, 60}, {420, 420}), "badge_tick");
    ui.tickPanel = layer->Owner();
    Hide(layer->Owner());
}

// Builds the panel for a won level and shares its parts between UIManager and the LevelEndShow on
// its dimmed layer. The confetti, the figures and the reward chips are each hidden on their own,
// so activating the panel does not bring them up: whoever wants one shown has to activate that
// object too.
void BuildCompletePanel(UIManager& ui, SceneObject* root) {
    RectTransform* layer = DimmedLayer("completePanel", root);
    SceneObject* c = layer->Owner();
    // Confetti behind the panel, over the whole screen: the celebration rains its pieces here.
    RectTransform* confetti = Stretched("confettiObj", c);
    // Two streamers over the panel's top corners, where the panel does not hide them; the
    // streamer art is white, made to be tinted.
    AddIcon(Widget("curlLeft", confetti->Owner(), {-400, 650}, {130, 130}), "confetti_curl")
        ->color = {1, 0.45f, 0.4f, 1};
    AddIcon(Widget("curlRight", confetti->Owner(), {410, 700}, {130, 130}), "confetti_curl")
        ->color = {0.45f, 0.7f, 1, 1};
    Hide(confetti->Owner());
    ui.confettiObj = confetti->Owner();

    // The dimmed layer takes every tap not meant for a button: one skips the celebration.
    auto* show = c->AddComponent<LevelEndShow>();
    show->confettiArea = confetti;
    show->confettiSprite = GameContent::Sprite("confetti");
    show->confettiColors = {{1, 0.36f, 0.33f, 1}, {1, 0.78f, 0.2f, 1},  {0.36f, 0.8f, 0.42f, 1},
                            {0.3f, 0.6f, 1, 1},   {0.72f, 0.46f, 1, 1}, {1, 0.55f, 0.8f, 1}};
    engine::AudioSource* starSound = Source("starSource", c, false);
    starSound->clip = GameContent::Clip("Sfx/CardAppear");
    show->starSource = starSound;
    ui.levelEndShow = show;

    RectTransform* panel = Panel("panel", c, {0, -40}, {900, 1180});
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::LevelCompleteID);
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -170, 0 and 170, the middle one 30 higher. They are stored from
        // left to right, so an index in show->stars is also a place on the panel.
        const float x = static_cast<float>(i - 1) * 170;
        const std::string name = "star" + std::to_string(i);
        show->stars.emplace_back(AddIcon(
            Widget(name.c_str(), p, {x, i == 1 ? 420.0f : 390.0f}, {140, 140}), "icon_star"));
    }
    // One figure per screw character; the panel shows the current one.
    RectTransform* figures = Widget("screwSkinParent", p, {0, 105}, {400, 470});
    // An empty figure takes child index 0, so that the first character in the skin settings
    // becomes figure1 at child index 1. Without it each character's child index would be one too
    // low.
    Hide(Widget("figure0", figures->Owner(), {0, 0}, {400, 470})->Owner());
    int index = 1;
    for (const SkinEntryContent& character : SkinSettings().characters) {
        const std::string name = "figure" + std::to_string(index++);
        RectTransform* figure = Widget(name.c_str(), figures->Owner(), {0, 0}, {400, 470});
        AddIcon(figure, character.look);
        Hide(figure->Owner());
    }
    // The parent is hidden as well as each figure, so showing a character takes two activations:
    // this object and the one child wanted.
    Hide(figures->Owner());
    ui.screwSkinParent = figures->Owner();

    ui.completeTimeText =
        AddLabel(Widget("completeTimeText", p, {0, -185}, {820, 100}), kBodyFont, kInk);
    // What the level granted, counted up: the sticks and, in a running league, the badges.
    RectTransform* rewards = Widget("rewards", p, {0, -300}, {820, 110});
    // The row places its chips itself, which is why they are created at 0,0. Two chips of 250 with
    // 50 between them take 550 of the 820 available.
    auto* row = rewards->Owner()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 50;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // Makes one hidden chip, a picture with a count beside it, and returns the chip's object
    // together with the count's text. The count starts at "0" because it is counted up when shown.
    auto rewardChip = [&](const char* name, const char* textName, std::string_view picture) {
        RectTransform* chip = Widget(name, rewards->Owner(), {0, 0}, {250, 100});
        AddIcon(Widget("icon", chip->Owner(), {-75, 0}, {96, 96}), picture);
        Text* count = AddLabel(Widget(textName, chip->Owner(), {50, 0}, {150, 96}), 64, kInk,
                               engine::TextAnchor::MiddleLeft);
        count->text = "0";
        Hide(chip->Owner());
        return std::pair{chip->Owner(), count};
    };
    const auto [sticks, sticksText] = rewardChip("sticksReward", "sticksText", "stick");
    show->sticksReward = sticks;
    show->sticksText = sticksText;
    // LevelEndShow and UIManager point at this same chip, so hiding or showing it through either
    // one changes it for both.
    const auto [trophy, badges] = rewardChip("trophyObj", "count", "icon_trophy");
    show->badgesReward = trophy;
    show->badgesText = badges;
    ui.trophyObj = trophy;
    ui.continueBtn =
        WideButton("continueBtn", p, {0, -455}, "button_green", {}, WordIDs::ContinueID);
    ui.completePanel = c;
    Hide(c);
}

// Builds the panel for a lost level. The UIManager's timeToAdd and screwAmountToGainTime must be
// set before the call: they are turned into text here once, and a later change to either field
// would not alter these labels.
void BuildFailPanel(UIManager& ui, SceneObject* root) {
    RectTransform* layer = DimmedLayer("levelFailPanel", root);
    SceneObject* f = layer->Owner();
    // Taller than the board and as wide as its cover: none of the board's frame shows around it.
    RectTransform* panel = Panel("panel", f, {0, 0}, {kBoardCoverWidth, 1380});
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::TimeUpID);
    AddWord(Widget("message", p, {0, 450}, {820, 100}), WordIDs::LevelFailedID, 64, kInk);
    AddIcon(Widget("timer", p, {0, 290}, {200, 200}), "icon_timer");

    // The golden-screw balance, with its store button beside it.
    RectTransform* balance = Widget("goldenScrewBalance", p, {-60, 120}, {300, 96});
    AddImage(balance, "hud_pill", false);
    AddIcon(Widget("icon", balance->Owner(), {-110, 0}, {90, 90}), "icon_golden_screw");
    ui.screwCountTimeUpPanelTxt =
        AddLabel(Widget("screwCountTimeUpPanelTxt", balance->Owner(), {30, 0}, {200, 90}), 56);
    RectTransform* store = Widget("screwStoreTimeUpPanelBtn", p, {150, 120}, {96, 96});
    ui.screwStoreTimeUpPanelBtn = MakeButton(store, "button_round_green");
    AddIcon(Widget("icon", store->Owner(), {0, 0}, {58, 58}), "icon_plus");

    // Buying time: the seconds it adds and its price in golden screws.
    RectTransform* buy = Widget("useScrewToAddTimeBtn", p, {0, -60}, {700, 170});
    ui.useScrewToAddTimeBtn = MakeButton(buy, "button_green");
    AddIcon(Widget("clock", buy->Owner(), {-270, 4}, {100, 100}), "icon_timer");
    // With timeToAdd at 30 this reads "+30".
    AddLabel(Widget("seconds", buy->Owner(), {-130, 4}, {180, 100}), 60)->text =
        "+" + std::to_string(ui.timeToAdd);
    AddIcon(Widget("price", buy->Owner(), {80, 4}, {90, 90}), "icon_golden_screw");
    AddLabel(Widget("priceText", buy->Owner(), {210, 4}, {170, 100}), 60)->text =
        std::to_string(ui.screwAmountToGainTime);

    ui.retryChallegeBtn = WideButton("retryChallegeBtn", p, {0, -250}, "button_orange",
                                     "icon_restart", WordIDs::RechallengeID, kPictureButton);
    ui.failedPanelcloseBtn = WideButton("failedPanelcloseBtn", p, {0, -430}, "button_red",
                                        "icon_home", WordIDs::HomeId, kPictureButton);
    // UIManager keeps the object here and not the button. It starts hidden, so opening the panel
    // does not show it.
    SceneObject* revive = WideButton("reviveButtonFailPanel", p, {0, -600}, "button_grey",
                                     "icon_video_ad", WordIDs::WatchADID, kPictureButton)
                              ->Owner();
    Hide(revive);
    ui.reviveButtonFailPanel = revive;
    // A child of the dimmed layer and not of the panel, since it is centred at 760, above the
    // panel's top edge at 690. It starts hidden apart from the layer and needs its own activation.
    Button* noVideo =
        WideButton("noVideoObj", f, {0, 760}, "button_grey", {}, WordIDs::watchvideoadID);
    Hide(noVideo->Owner());
    ui.noVideoObj = noVideo;
    ui.levelFailPanel = f;
    Hide(f);
}

// Makes a child object with an audio source on it. The clip is left unset for the caller to fill
// in.
engine::AudioSource* Source(const char* name, SceneObject* parent, bool loop) {
    auto* source = engine::CreateObject(name, parent)->AddComponent<engine::AudioSource>();
    source->loop = loop;
    return source;
}

// Builds the level chest as two layers under one hidden root: the screen with the filling bar, and
// the reward popup with its claim button. Both layers are hidden as well, so activating the root
// shows neither until one of them is activated. The returned component holds all that was built,
// and the caller registers it and connects its events.
CompleteChest* BuildChest(SceneObject* root, const LevelEndContent& content) {
    RectTransform* rt = Stretched("CompleteChest", root);
    SceneObject* o = rt->Owner();
    // Built inactive: the chest's sequence runs from each activation, not at scene start.
    Hide(o);
    auto* chest = o->AddComponent<CompleteChest>();

    RectTransform* screen = DimmedLayer("chestFillerScreen", o);
    SceneObject* s = screen->Owner();
    // A face of its own, as large as the completion panel it opens over, so nothing of that
    // panel (its time line, its button) shows through the chest's bar and button.
    Panel("panel", s, {0, -40}, {900, 1180});
    RectTransform* ribbon = Widget("titleRibbon", s, {0, 560}, {860, 170});
    AddImage(ribbon, "panel_ribbon", false);
    AddWord(Stretched("title", ribbon->Owner(), {100, 26}, {-100, -12}), WordIDs::LevelChestID, 70)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    RectTransform* box = Widget("giftBoxIcon", s, {0, 120}, {460, 460});
    AddIcon(box, "chest_closed");
    chest->giftBoxIcon = box->Owner();

    RectTransform* bar = Widget("bar", s, {0, -230}, {760, 90});
    AddImage(bar, "bar_bg", false);
    Image* fill =
        AddImage(Stretched("fillBar", bar->Owner(), {10, 10}, {-10, -10}), "bar_fill", false);
    // A filled image is drawn up to its fill amount, here from the left, so 0.4 shows the left two
    // fifths of the bar.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    // The bar starts where the level before left it, so it visibly fills one step.
    const int previous = GameManager::NormalLevelNumber() - 2;
    // Stays 0 when there is no earlier level to count: a level number of 2 gives previous = 0, and
    // the bar starts empty.
    float start = 0;
    if (previous >= 1) {
        const CompleteChest::Progress p = CompleteChest::ProgressFor(previous);
        // A count of 2 in a chest of 5 starts the bar at 0.4. A count of 5 leaves no remainder, so
        // the bar starts empty for the next chest instead of full. The casts keep the division
        // from being cut to a whole number.
        if (p.count % p.size != 0) start = static_cast<float>(p.count) / static_cast<float>(p.size);
    }
    fill->SetFillAmount(start);
    chest->fillBar = fill;
    chest->numberText = AddLabel(Widget("numberText", bar->Owner(), {0, 0}, {300, 80}), 52);
    AddIcon(Widget("gift", bar->Owner(), {400, 0}, {130, 130}), "icon_gift");
    chest->continueBtn =
        WideButton("continueBtn", s, {0, -520}, "button_green", {}, WordIDs::ContinueID);
    chest->chestFillerScreen = s;
    Hide(s);

    RectTransform* popup = DimmedLayer("chestRewardPopup", o);
    SceneObject* pp = popup->Owner();
    // The completion panel is still up behind the popup: the same place and size hide it whole,
    // its ribbon under this one's.
    RectTransform* panel = Panel("panel", pp, {0, -40}, {900, 1180});
    TitleRibbon(panel->Owner(), WordIDs::ChestRewardID);
    AddIcon(Widget("openChest", panel->Owner(), {0, 230}, {320, 320}), "chest_open");
    // The golden screw is just the picture the image is created with; each reward entry added
    // below brings its own sprite.
    chest->giftBoxRewardImag = AddIcon(
        Widget("giftBoxRewardImag", panel->Owner(), {-90, -60}, {200, 200}), "icon_golden_screw");
    chest->rewardTxt =
        AddLabel(Widget("rewardTxt", panel->Owner(), {120, -60}, {260, 120}), 80, kInk);
    chest->claimRewardBtn = WideButton("claimRewardBtn", panel->Owner(), {0, -340}, "button_green",
                                       {}, WordIDs::ClaimID);
    chest->chestRewardPopup = pp;
    Hide(pp);

    // This sound loops, so it has a source to itself and goes on until something stops it. The
    // opening and reward sounds are kept as clips on the chest, beside a second source that does
    // not loop.
    engine::AudioSource* filling = Source("fillingSource", o, true);
    filling->clip = GameContent::Clip("Sfx/ChestFilling");
    chest->fillingSource = filling;
    chest->SfxSource = Source("SfxSource", o, false);
    chest->giftBoxAniClip = GameContent::Clip("Sfx/GiftBoxOpen");
    chest->rewardClip = GameContent::Clip("Sfx/ChestReward");

    // The rewards keep the order of the settings file, and each icon name is resolved to its
    // sprite here, once, while the chest is built.
    for (const ChestRewardEntry& entry : content.chestRewards) {
        chest->chestRewards.push_back(
            {entry.rewardType, entry.rewardAmount, GameContent::Sprite(entry.rewardIcon)});
    }
    return chest;
}

}  // namespace

// Content comes back only if every entry passed, so a caller never sees half-read settings. On
// success `error` is left as it was.
std::optional<LevelEndContent> ParseLevelEndContent(const nlohmann::json& data,
                                                    const std::string& file, std::string& error) {
    LevelEndContent content;
    if (std::string e = Read(data, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::optional<LevelEndContent> LoadLevelEndContent(const std::filesystem::path& contentDir,
                                                   std::string& error) {
    const std::filesystem::path path = contentDir / kLevelEndFile;
    // `error` is handed on to the reader, so a file that cannot be read ends here with nothing
    // parsed. The full path is passed to the parser, so its messages name the file on disk.
    auto data = GameContent::ReadJson(path, error);
    if (!data) return std::nullopt;
    return ParseLevelEndContent(*data, path.string(), error);
}

namespace {
// The one slot that loading and reading share, created on the first call. An empty optional means
// that no settings have been kept yet.
std::optional<LevelEndContent>& KeptSettings() {
    static std::optional<LevelEndContent> kept;
    return kept;
}
}  // namespace

std::string LoadLevelEndSettings(const std::filesystem::path& contentDir) {
    std::string error;
    auto loaded = LoadLevelEndContent(contentDir, error);
    if (!loaded) return error;
    // Reached only after a full, valid read, so a failed reload leaves the earlier settings in
    // place. A successful reload replaces the contents, so pointers into the old reward list must
    // not be held across it.
    KeptSettings() = std::move(*loaded);
    return {};
}

const LevelEndContent& LevelEndSettings() {
    std::optional<LevelEndContent>& kept = KeptSettings();
    if (!kept) {
        if (std::string error = LoadLevelEndSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
            // Keeps default settings after a failed read, so there is something to return a
            // reference to. It also fills the slot, so later calls neither read the file nor log
            // the error again.
            kept.emplace();
        }
    }
    return *kept;
}

// Entry point for the level-end screens. `root` is the object whose canvas UIManager is given and
// under which all the panels are placed.
void BuildLevelEndPanels(UIManager& ui, SceneObject* root, ReferenceManager& registry) {
    const LevelEndContent& content = LevelEndSettings();
    ui.winDelay = content.winDelay;
    ui.screwAmountToGainTime = content.screwAmountToGainTime;
    ui.timeToAdd = content.timeToAdd;
    ui.uICanvas = root->GetComponent<engine::Canvas>();
    // Looked up by name once, here, so the board has to be in the scene before this call.
    ui.boardObj = engine::Engine::Current().Find("Board");

    BuildTick(ui, root);
    BuildCompletePanel(ui, root);
    BuildFailPanel(ui, root);
    // Built after the completion panel, because its screens open over that one.
    CompleteChest* chest = BuildChest(root, content);
    registry._levelChestSystem = chest;

    // Both ends of the chest go on to the next level.
    const engine::Ref<UIManager> self(&ui);
    // The listeners capture a Ref and test it, so an event that comes after the UIManager is gone
    // does nothing. Capturing the `ui` reference itself would leave them calling into a destroyed
    // object.
    chest->OnChestRewardNotAvailableTask.AddSceneListener([self] {
        if (self) self->OnNext();
    });
    chest->claimAction.AddSceneListener([self] {
        if (self) self->OnNext();
    });
}

}  // namespace game
