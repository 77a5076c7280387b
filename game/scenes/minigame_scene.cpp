/*
 * Builds the minigame scene in code: camera and board, one hidden object per day's level, the tap
 * handling, the timer and the UI panels. BuildMiniGameScene creates the levels, clicker and timer
 * first, because the MiniGameplayHandler is given all three; the panel builders then fill the
 * handler's button and panel fields. The timer reports back through listeners, to the presenter on
 * each change and to the handler when time is over. Holes and screws take their tint and symbol
 * from the same table, so equal colours look alike. Registration keeps the content alive for later
 * loads.
 */
#include "game/scenes/minigame_scene.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/time_presenter.hpp"
#include "engine/text/localization.hpp"
#include "game/live/challenge_day.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/minigame/hole_handler.hpp"
#include "game/minigame/holes_references_setter.hpp"
#include "game/minigame/mini_gameplay_handler.hpp"
#include "game/minigame/screw_clicker.hpp"
#include "game/minigame/screw_handler.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/skin_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

namespace {

using engine::Button;
using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;
using minigame::kColorCount;
using namespace widgets;

// Half the height of the view in world units, so 16 units are visible from top to bottom. The
// background's size is derived from it.
constexpr float kCameraSize = 8.0f;
constexpr float kHoleDrawSize = 1.0f;
constexpr float kScrewDrawSize = 0.86f;
constexpr float kSymbolOnScrew = 0.42f;
constexpr float kSymbolInHole = 0.4f;
/// A hole takes taps on its whole ring; a screw only on its head, so the ring of an occupied hole
/// still reaches the hole.
constexpr float kHoleTapRadius = 0.5f;
// Between 0.42 and 0.5 units from the centre only the hole is hit, a band 0.08 wide around a
// seated screw.
constexpr float kScrewTapRadius = 0.42f;

/// Text on the panels' cream face.
constexpr Color kInk{0.36f, 0.2f, 0.09f, 1};
constexpr Vec2 kWideButton{640, 150};
constexpr float kButtonFont = 56;
constexpr int kCanvasOrder = 10;

// The tint colours the hole's ring or the screw's head; the symbol's picture is drawn untinted in
// both places.
struct ColorLook {
    Color tint;
    const char* symbol;
};

/// Each colour's tint and its own symbol. The near pairs (green and light green, purple and light
/// purple, yellow and mustard) get shapes that share nothing, so the board can be sorted by shape.
constexpr std::array<ColorLook, kColorCount> kLooks = {{
    {{1.00f, 0.85f, 0.23f, 1}, "symbol_star"},      // Yellow
    {{0.18f, 0.62f, 0.27f, 1}, "symbol_triangle"},  // Green
    {{0.18f, 0.44f, 0.88f, 1}, "symbol_square"},    // Blue
    {{0.88f, 0.23f, 0.23f, 1}, "symbol_heart"},     // Red
    {{0.24f, 0.81f, 0.88f, 1}, "symbol_drop"},      // Cyan
    {{0.20f, 0.20f, 0.23f, 1}, "symbol_cross"},     // Black
    {{0.62f, 0.64f, 0.68f, 1}, "symbol_ring"},      // Gray
    {{1.00f, 0.56f, 0.78f, 1}, "symbol_plus"},      // Pink
    {{0.79f, 0.64f, 0.15f, 1}, "symbol_hexagon"},   // Musterd
    {{0.78f, 0.65f, 0.95f, 1}, "symbol_moon"},      // Lightpurple
    {{0.48f, 0.25f, 0.71f, 1}, "symbol_diamond"},   // purple
    {{0.55f, 0.35f, 0.17f, 1}, "symbol_arrow"},     // Brown
    {{0.61f, 0.90f, 0.54f, 1}, "symbol_dot"},       // Lightgreen
}};

// The enum's value is the row in kLooks, so the table must keep the enum's order. Values outside
// are clamped: -1 gives the first row and one too large gives the last.
const ColorLook& Look(minigame::Color c) {
    return kLooks[static_cast<std::size_t>(std::clamp(static_cast<int>(c), 0, kColorCount - 1))];
}

// Scales the object so that the picture's larger side measures worldSize and its proportions stay.
// A 2 by 1 sprite with worldSize 1 gets the scale 0.5 and covers 1 by 0.5. The scale is set on the
// object itself and would reach its children, so pictures belong on objects of their own.
engine::SpriteRenderer* Sprite(SceneObject* o, std::string_view art, float worldSize,
                               const char* layer, int order, Color tint = {1, 1, 1, 1}) {
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = GameContent::Sprite(art);
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    r->color = tint;
    // Without a sprite there is no size to fit, so the object keeps its scale.
    if (r->sprite) {
        const float larger = std::max(r->sprite->size.x, r->sprite->size.y);
        const float s = larger > 0 ? worldSize / larger : 1.0f;
        o->GetTransform().SetLocalScale({s, s, 1});
    }
    return r;
}

SceneObject* Child(SceneObject* parent, const char* name, Vec2 at = {}) {
    SceneObject* o = engine::CreateObject(name, parent);
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

// Made on the first call and then shared by all screws; each screw's own Animator is given this
// one controller.
std::shared_ptr<const engine::AnimatorController> ScrewLooks() {
    static const auto controller = [] {
        // The names "Head" and "Shadow" are the children BuildLevel creates under the animated
        // screw. Renaming them in one place only would leave the clips without their targets. Each
        // clip holds nothing but its end pose, at 0.12 seconds.
        auto seated = std::make_shared<engine::AnimationClip>("Seated", 0.12f);
        seated->AddPositionKey("Head", 0.12f, {0, 0, 0})
            .AddScaleKey("Head", 0.12f, {1, 1, 1})
            .AddColorKey("Shadow", 0.12f, {1, 1, 1, 0});
        // The lifted pose raises the head by 0.3, enlarges it by 15 percent and brings the shadow
        // in at an alpha of 0.6; the seated pose undoes all three.
        auto lifted = std::make_shared<engine::AnimationClip>("Lifted", 0.12f);
        lifted->AddPositionKey("Head", 0.12f, {0, 0.3f, 0})
            .AddScaleKey("Head", 0.12f, {1.15f, 1.15f, 1})
            .AddColorKey("Shadow", 0.12f, {1, 1, 1, 0.6f});
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Seated", seated).AddState("Lifted", lifted).AddTrigger("Pull").AddTrigger("Push");
        // Pull leads only out of Seated and Push only out of Lifted, so the two poses can only
        // alternate.
        c->AddTransition({.from = "Seated",
                          .to = "Lifted",
                          .conditions = {{"Pull", engine::AnimatorCondition::Trigger}}});
        c->AddTransition({.from = "Lifted",
                          .to = "Seated",
                          .conditions = {{"Push", engine::AnimatorCondition::Trigger}}});
        return c;
    }();
    return controller;
}

// `day` counts from 0 while the name counts from 1: day 0 becomes "Day_01". Holes are made before
// screws, and the component that pairs them is added last, when both groups are complete.
SceneObject* BuildLevel(const MiniLevelContent& level, int day, SceneObject* parent) {
    char name[16];
    std::snprintf(name, sizeof name, "Day_%02d", day + 1);
    SceneObject* root = engine::CreateObject(name, parent);
    // Hidden until the handler picks it; its pairing runs when it is first shown.
    root->SetActive(false);
    SceneObject* holes = Child(root, "Holes");
    for (const MiniHoleContent& h : level.holes) {
        SceneObject* o = Child(holes, "Hole", h.at);
        // Holes and screws get separate layers, and both must be in the clicker's targetLayerMask
        // for taps to reach them.
        o->SetLayer(kMiniHoleLayer);
        o->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2DDef{.radius = kHoleTapRadius, .collider = {.isTrigger = true}});
        const ColorLook& look = Look(h.color);
        Sprite(Child(o, "Ring"), "mini_hole", kHoleDrawSize, "Board", 1, look.tint);
        // On the ring's lower right, where a seated screw leaves it in sight: the hole still says
        // what it wants while it holds the wrong screw.
        Sprite(Child(o, "Symbol", {0.38f, -0.38f}), look.symbol, kSymbolInHole, "Screw", 6);
        o->AddComponent<minigame::HoleHandler>()->color = h.color;
    }
    SceneObject* screws = Child(root, "Screws");
    for (const MiniScrewContent& s : level.screws) {
        // The screw starts exactly at its hole's position. s.hole must be a valid index into this
        // level's holes.
        const Vec2 at = level.holes[static_cast<std::size_t>(s.hole)].at;
        SceneObject* o = Child(screws, "Screw", at);
        o->SetLayer(kMiniScrewLayer);
        o->AddComponent<engine::CircleCollider2D>(
            engine::CircleCollider2DDef{.radius = kScrewTapRadius, .collider = {.isTrigger = true}});
        const ColorLook& look = Look(s.color);
        // Head carries no picture of its own. The clips set its scale to 1 and 1.15, which would
        // overwrite the fitted scale of a picture placed directly on it.
        SceneObject* head = Child(o, "Head");
        // The head's picture is the screw's first renderer: the one drawn higher while lifted.
        Sprite(Child(head, "Picture"), "mini_screw", kScrewDrawSize, "Screw", 2, look.tint);
        // Within the "Screw" layer the shadow has order 0, the head 2, this symbol 4 and the
        // hole's symbol 6, so the hole's symbol is drawn over a seated screw.
        Sprite(Child(head, "Symbol"), look.symbol, kSymbolOnScrew, "Screw", 4);
        // Starts fully transparent, which matches the seated pose; only the lifted clip makes it
        // visible.
        Sprite(Child(o, "Shadow", {0.07f, -0.1f}), "screw_shadow", kScrewDrawSize * 1.1f, "Screw",
               0, {1, 1, 1, 0});
        o->AddComponent<engine::Animator>()->SetController(ScrewLooks());
        o->AddComponent<minigame::ScrewHandler>()->color = s.color;
    }
    root->AddComponent<minigame::HolesReferencesSetter>();
    return root;
}

// Placed at the parent's centre; a caller that wants it elsewhere moves it afterwards, as BuildHud
// does. The icon takes 60 percent of the face.
Button* RoundButton(const char* name, SceneObject* parent, std::string_view face,
                    std::string_view icon, float size) {
    RectTransform* rt = Widget(name, parent, {0, 0}, {size, size});
    Button* button = MakeButton(rt, face);
    AddIcon(Widget("icon", rt->Owner(), {0, 0}, {size * 0.6f, size * 0.6f}), icon);
    return button;
}

// The picture's side is 150 * 0.55 = 82.5 units. With its centre at 30 + 41.25 it covers 30 to
// 112.5 from the left edge, and the label starts at 82.5 + 50 = 132.5, leaving a gap of 20.
Button* WideButton(const char* name, SceneObject* parent, Vec2 pos, std::string_view face,
                   std::string_view picture, WordIDs word) {
    RectTransform* rt = Widget(name, parent, pos, kWideButton);
    Button* button = MakeButton(rt, face);
    const float pictureSize = kWideButton.y * 0.55f;
    AddIcon(Pinned("picture", rt->Owner(), {0, 0.5f}, {30 + pictureSize / 2, 4},
                   {pictureSize, pictureSize}),
            picture);
    // A long translation runs on in one line instead of wrapping inside the low button.
    AddWord(Stretched("label", rt->Owner(), {pictureSize + 50, 18}, {-24, -12}), word, kButtonFont)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return button;
}

void BuildHud(MiniGameplayHandler& h, SceneObject* root, TimePresenter& presenter) {
    SceneObject* hud = Stretched("hudPanel", root)->Owner();
    h.hudPanel = hud;
    Button* pause = RoundButton("pauseBtn", hud, "button_round_blue", "icon_pause", 136);
    auto* pauseRt = pause->GetComponent<RectTransform>();
    // Moves the button from the centre to the top left corner, 100 units in from both edges.
    pauseRt->SetAnchors({0, 1}, {0, 1});
    pauseRt->SetAnchoredPosition({100, -100});
    h.pauseBtn = pause;

    RectTransform* dayPill = Pinned("dayPill", hud, {0.5f, 1}, {0, -82}, {420, 104});
    AddImage(dayPill, "hud_pill", false);
    Text* day = AddLabel(Stretched("dayText", dayPill->Owner(), {20, 6}, {-20, -6}), 56);
    // Written once while the scene is built, so ChallengeDay::selectedDay must be set before the
    // scene loads. It counts from 0, and day 0 is shown as 1.
    day->text = engine::Texts().Text(WordIdName(WordIDs::DayId)) +
                std::to_string(ChallengeDay::selectedDay + 1);

    // The presenter's object was created at the scene's top level and becomes the timer pill here.
    // It needs a RectTransform to be laid out in the canvas, and it is placed only after it has
    // its new parent, since anchors refer to that parent.
    SceneObject* timerObject = presenter.Owner();
    auto* rt = timerObject->AddComponent<RectTransform>();
    timerObject->GetTransform().SetParent(&hud->GetTransform(), false);
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->sizeDelta = {250, 84};
    rt->SetAnchoredPosition({0, -210});
    AddImage(rt, "hud_pill", false);
    AddIcon(Pinned("icon", timerObject, {0, 0.5f}, {34, 0}, {64, 64}), "icon_timer");
    Text* text = AddLabel(Stretched("TimerText", timerObject, {66, 4}, {-14, -4}), 56);
    text->font = "Bold";
    presenter.TimerText = text;
}

// The buttons go into the handler's fields without listeners; this function only lays them out.
// Their centres are 190 units apart and each is 150 high, which leaves gaps of 40.
void BuildPausePanel(MiniGameplayHandler& h, SceneObject* root) {
    RectTransform* layer = DimmedLayer("pausePanel", root);
    SceneObject* p = Panel("panel", layer->Owner(), {0, 0}, {820, 880})->Owner();
    TitleRibbon(p, WordIDs::PauseID);
    h.resumeBtn = WideButton("resumeBtn", p, {0, 140}, "button_green", "icon_play",
                             WordIDs::ContinueID);
    h.restartBtn = WideButton("restartBtn", p, {0, -50}, "button_orange", "icon_restart",
                              WordIDs::RestartID);
    h.homeBtn = WideButton("homeBtn", p, {0, -240}, "button_blue", "icon_home", WordIDs::HomeId);
    Hide(layer);
    h.pausePanel = layer->Owner();
}

void BuildCompletePanel(MiniGameplayHandler& h, SceneObject* root) {
    // The confetti comes with the winning push, over the board, and stays behind the panel.
    SceneObject* confetti = Stretched("confettiObj", root)->Owner();
    AddIcon(Widget("confetti", confetti, {0, 560}, {1000, 560}), "confetti_burst");
    Hide(confetti);
    h.confettiObj = confetti;
    RectTransform* layer = DimmedLayer("completePanel", root);
    SceneObject* c = layer->Owner();

    SceneObject* p = Panel("panel", c, {0, -40}, {900, 1100})->Owner();
    TitleRibbon(p, WordIDs::LevelCompleteID);
    // One figure per screw character; child 0 is never shown (skins 0 and 1 show the first).
    RectTransform* figures = Widget("screwSkinParent", p, {0, 130}, {420, 520});
    Hide(Widget("figure0", figures->Owner(), {0, 0}, {420, 520})->Owner());
    // Starts at 1 because figure0 takes the first place: the first character in the settings
    // becomes figure1, the second figure2. The order of the children must follow the settings.
    int index = 1;
    for (const SkinEntryContent& character : SkinSettings().characters) {
        const std::string name = "figure" + std::to_string(index++);
        RectTransform* figure = Widget(name.c_str(), figures->Owner(), {0, 0}, {420, 520});
        AddIcon(figure, character.look);
        Hide(figure->Owner());
    }
    // The parent is hidden as well as each figure, so showing a character takes two steps: the
    // parent and the one figure.
    Hide(figures->Owner());
    h.screwSkinParent = figures->Owner();
    h.completeTimeText = AddLabel(Widget("completeTimeText", p, {0, -220}, {820, 100}), 54, kInk);
    Button* next = WideButton("continueBtn", p, {0, -400}, "button_green", "icon_home",
                              WordIDs::ContinueID);
    // Hidden on its own besides the layer, so showing the complete panel does not yet show this
    // button.
    Hide(next->Owner());
    h.continueBtn = next;
    h.completePanel = c;
    Hide(c);
}

void BuildFailPanel(MiniGameplayHandler& h, SceneObject* root) {
    RectTransform* layer = DimmedLayer("failPanel", root);
    SceneObject* f = layer->Owner();
    SceneObject* p = Panel("panel", f, {0, 0}, {900, 1200})->Owner();
    TitleRibbon(p, WordIDs::TimeUpID);
    AddWord(Widget("message", p, {0, 400}, {820, 100}), WordIDs::LevelFailedID, 64, kInk);
    AddIcon(Widget("timer", p, {0, 230}, {200, 200}), "icon_timer");
    // Extra time for a video: the seconds it buys on the button.
    RectTransform* video = Widget("VideoAdBtn", p, {0, 10}, {700, 170});
    h.VideoAdBtn = MakeButton(video, "button_green");
    // The three parts lie side by side, measured from the button's centre: icon from -310 to -210,
    // seconds from -200 to -40, label from -35 to 295. The button reaches from -350 to 350, so
    // widening one part means moving the others.
    AddIcon(Widget("icon", video->Owner(), {-260, 4}, {100, 100}), "icon_video_ad");
    // The number comes from the handler's constant, so the button's text follows when that
    // changes.
    AddLabel(Widget("seconds", video->Owner(), {-120, 4}, {160, 100}), 60)->text =
        "+" + std::to_string(MiniGameplayHandler::kExtraSeconds);
    AddWord(Widget("label", video->Owner(), {130, 4}, {330, 110}), WordIDs::ExtraPlayTimeID, 50)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    h.restartBtnOnfailed = WideButton("restartBtnOnfailed", p, {0, -190}, "button_orange",
                                      "icon_restart", WordIDs::RestartID);
    h.closeBtn = WideButton("closeBtn", p, {0, -380}, "button_red", "icon_home", WordIDs::HomeId);
    h.failPanel = f;
    Hide(f);
}

void BuildLoadingPanel(MiniGameplayHandler& h, SceneObject* root) {
    RectTransform* layer = DimmedLayer("loadingPanel", root, {0, 0, 0, 0.8f});
    AddWord(Widget("loadingText", layer->Owner(), {0, 0}, {800, 120}), WordIDs::LevelID, 60);
    Hide(layer);
    h.loadingPanel = layer->Owner();
}

// The clicker lives outside the canvas and gets the scene's camera from the caller. Sound and
// particles sit on children of its object, so they go away together with it.
minigame::ScrewClicker* BuildClicker(engine::Camera& cam) {
    SceneObject* o = engine::CreateObject("screwClicker");
    auto* clicker = o->AddComponent<minigame::ScrewClicker>();
    clicker->camera = &cam;
    // Taps are meant for these two layers only, the ones BuildLevel assigns. A new kind of
    // tappable object needs its layer added here.
    clicker->targetLayerMask = engine::LayerMask::Of(kMiniHoleLayer) | engine::LayerMask::Of(kMiniScrewLayer);
    auto* source = engine::CreateObject("source", o)->AddComponent<engine::AudioSource>();
    source->group = "Sfxs";
    clicker->source = source;
    clicker->PullScrew = GameContent::Clip("Sfx/ScrewPull");
    clicker->PushScrew = GameContent::Clip("Sfx/ScrewPush");
    auto* particles = engine::CreateObject("clickParticles", o)->AddComponent<engine::ParticleSystem>();
    particles->burstCount = 10;
    particles->startLifetime = {0.25f, 0.45f};
    particles->startSpeed = {1.5f, 3.0f};
    particles->startSize = {0.08f, 0.16f};
    particles->endSizeFactor = 0.3f;
    // The alpha runs from 1 to 0, so the sparks fade out before their lifetime ends instead of
    // vanishing at full strength.
    particles->colorOverLifetime = {{0, {1, 0.95f, 0.7f, 1}}, {1, {1, 0.8f, 0.4f, 0}}};
    particles->SetSortingLayerName("Effects");
    clicker->clickParticles = particles;
    return clicker;
}

}  // namespace

// The view points at a string literal in the constant table, so it stays valid for the whole run.
// Out of range colours are clamped as in Look.
std::string_view MiniColorSymbol(minigame::Color color) { return Look(color).symbol; }

// Reads the content without changing it, so the same content can build the scene again on another
// load.
void BuildMiniGameScene(const MiniGameContent& content) {
    SceneObject* camObj = engine::CreateObject("Camera");
    camObj->GetTransform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = kCameraSize;
    cam->backgroundColor = {0.93f, 0.88f, 0.98f, 1};
    SceneObject* bg = engine::CreateObject("Background", camObj);
    // A child of the camera, so it moves along with it. The local 10 cancels the camera's -10 and
    // puts the background at z 0.
    bg->GetTransform().SetLocalPosition({0, 0, 10});
    // Taller than the view, so that any window shape is covered by the portrait art.
    Sprite(bg, "bg_lavender", 2.4f * kCameraSize, "Background", 0);
    SceneObject* board = engine::CreateObject("Board");
    board->GetTransform().SetPosition({0, (kMiniBoardTop + kMiniBoardBottom) / 2, 0});
    // Drawn sliced with an explicit size instead of through Sprite, which would keep the art's
    // proportions and could not match the board's rectangle.
    auto* boardRenderer = board->AddComponent<engine::SpriteRenderer>();
    boardRenderer->sprite = GameContent::Sprite("board_slate");
    boardRenderer->drawMode = engine::SpriteDrawMode::Sliced;
    // The extra 1.4 leaves a margin of 0.7 units beyond the board's limits on each side.
    boardRenderer->size = {2 * kMiniBoardHalfWidth + 1.4f, kMiniBoardTop - kMiniBoardBottom + 1.4f};
    boardRenderer->SetSortingLayerName("Board");

    SceneObject* levels = engine::CreateObject("MiniGameLevels");
    std::vector<minigame::MiniGameLevelData> data;
    // Objects and data are added in the same order as the content, so entry i of the data belongs
    // to day i and to the object named with i + 1.
    for (std::size_t i = 0; i < content.levels.size(); ++i) {
        SceneObject* level = BuildLevel(content.levels[i], static_cast<int>(i), levels);
        data.push_back({engine::Ref<SceneObject>(level), content.levels[i].levelTime,
                        content.levels[i].reward});
    }

    minigame::ScrewClicker* clicker = BuildClicker(*cam);

    auto* timer = engine::CreateObject("timer")->AddComponent<TimeHandler>();
    timer->isMiniGame = true;
    auto* presenter = engine::CreateObject("TimePresenter")->AddComponent<TimePresenter>();
    presenter->timeHandler = timer;
    // The timer and the presenter are separate objects, so the listener holds a handle and does
    // nothing once the presenter is gone.
    timer->OnTimerValueChange.AddSceneListener([p = engine::Ref<TimePresenter>(presenter)] {
        if (p) p->UpdateTimerText();
    });

    SceneObject* root = engine::CreateObject("MiniGameplayHandler");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    canvas->sortingOrder = kCanvasOrder;
    auto* handler = root->AddComponent<MiniGameplayHandler>();
    handler->canvas = canvas;
    // `data` is moved from here and must not be read afterwards.
    handler->MiniGameLevelData = std::move(data);
    handler->completeDelay = content.completeDelay;
    handler->timer = timer;
    handler->screwClicker = clicker;
    // Timer and handler point at each other. The handler is created second, so the timer's side
    // can only be set now.
    timer->miniGameplayHandler = handler;
    timer->onTimerOver.AddSceneListener([h = engine::Ref<MiniGameplayHandler>(handler)] {
        if (h) h->OnFailed();
    });
    // The order of these calls is the drawing order, as later children of the canvas cover earlier
    // ones: the HUD lies lowest and the loading panel on top.
    BuildHud(*handler, root, *presenter);
    BuildPausePanel(*handler, root);
    BuildCompletePanel(*handler, root);
    BuildFailPanel(*handler, root);
    BuildLoadingPanel(*handler, root);
}

// The registered builder holds its own share of the content, so the caller may let go of it and
// the scene can still be loaded repeatedly.
void RegisterMiniGameScene(engine::Engine& engine, std::shared_ptr<const MiniGameContent> content) {
    engine::LayerMask::SetLayerName(kMiniHoleLayer, "MiniHole");
    engine::LayerMask::SetLayerName(kMiniScrewLayer, "MiniScrew");
    engine.RegisterScene(kMiniGameScene, [content] { BuildMiniGameScene(*content); });
}

// Returns the loader's error, or an empty string once the scene is registered. On an error nothing
// is registered, and the layers are not named either.
std::string RegisterMiniGameFromContent(engine::Engine& engine,
                                        const std::filesystem::path& contentDir) {
    std::string error;
    auto content = LoadMiniGameContent(contentDir, error);
    if (!content) return error;
    RegisterMiniGameScene(engine, std::make_shared<const MiniGameContent>(std::move(*content)));
    return {};
}

}  // namespace game
