/*
 * Builds the gameplay screen as a canvas of widgets under one UIManager object. Each Build
 * function below makes one part of the screen, stores the widgets that change or get pressed in
 * the UIManager's fields, and leaves its panel hidden; the HUD alone stays visible.
 * BuildGameplayScreen calls them in drawing order, then connects the power-up events to the puzzle
 * and the timer, and finally enters the UIManager in the registry.
 */
#include "game/scenes/gameplay_screen_builder.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/locked_look.hpp"
#include "game/flow/parent_fitter.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/time_presenter.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/store/store_button.hpp"
#include "game/menu/text_info.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/gameplay_screen_content.hpp"
#include "game/scenes/exchange_row_builder.hpp"
#include "game/scenes/level_end_builder.hpp"
#include "game/scenes/puzzle_scene.hpp"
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

// Reference layout, canvas units (1080 x 1920). The board fills the middle of the screen from
// about 290 units below the top to 370 above the bottom; the HUD keeps to those two bands.
constexpr float kTopBand = 290;
constexpr float kPauseSize = 136;
constexpr Vec2 kLevelPillSize{420, 104};
constexpr Vec2 kTimerPillSize{250, 84};
constexpr Vec2 kBalancePillSize{260, 80};
constexpr float kDotSize = 52;
constexpr float kPowerUpSize = 176;
// Measured from centre to centre: with buttons 176 wide, 64 units stay free between neighbours.
constexpr float kPowerUpSpacing = 240;
constexpr float kCostBadgeSize = 76;
constexpr float kCloseSize = 130;
constexpr Vec2 kRibbonSize{880, 150};
constexpr Vec2 kWideButton{580, 150};
// The stores take the power-up panel's place and at least its size, so one opened from it
// covers it whole.
constexpr Vec2 kBoosterPanelPos{kBoardCoverX, kBoardCoverY};
constexpr Vec2 kBoosterPanelSize{kBoardCoverWidth, kBoardCoverHeight};
/// A store's balance row sits this far below its top edge.
constexpr float kStoreBalanceDrop = 200;
// Step from the centre of one exchange row to the next; BuildStores also uses it to work out how
// tall the stores must be.
constexpr float kOfferRow = 200;

constexpr float kTitleFont = 60;
constexpr float kHudFont = 56;
constexpr float kButtonFont = 56;
constexpr float kBodyFont = 54;
constexpr float kBannerFont = 80;

constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kWhite{1, 1, 1, 1};
/// Text on the panels' cream face.
constexpr Color kInk{0.36f, 0.2f, 0.09f, 1};
constexpr int kCanvasOrder = 10;

// --- widget helpers -----------------------------------------------------------------------------

using namespace widgets;

/// The screen's title ribbon is wider than the shared default.
void TitleRibbon(SceneObject* panel, WordIDs word) { widgets::TitleRibbon(panel, word, kRibbonSize, kTitleFont); }










// The button starts at the centre of its parent, and callers then anchor or move it. The icon is
// the first child added here, and BuildPowerUpBar fetches it as child 0, so nothing may be added
// before it.
Button* RoundButton(const char* name, SceneObject* parent, std::string_view face,
                    std::string_view icon, float size) {
    RectTransform* rt = Widget(name, parent, {0, 0}, {size, size});
    Button* button = MakeButton(rt, face);
    AddIcon(Widget("icon", rt->Owner(), {0, 0}, {size * 0.6f, size * 0.6f}), icon);
    return button;
}

/// A wide button: a picture at its left end (its first child, when given) and a word beside it.
Button* WideButton(const char* name, SceneObject* parent, Vec2 pos, Vec2 size,
                   std::string_view face, std::string_view picture, WordIDs word,
                   float fontSize = kButtonFont) {
    RectTransform* rt = Widget(name, parent, pos, size);
    Button* button = MakeButton(rt, face);
    // For a height of 150 the picture is 82.5 wide and centred at 65.25, and the word starts at 24
    // + 82.5 + 8 = 114.5. Without a picture the word starts at 24.
    const float pictureSize = size.y * 0.55f;
    float left = 24;
    if (!picture.empty()) {
        AddIcon(Pinned("picture", rt->Owner(), {0, 0.5f}, {24 + pictureSize / 2, 4},
                       {pictureSize, pictureSize}),
                picture);
        left += pictureSize + 8;
    }
    AddWord(Stretched("label", rt->Owner(), {left, 18}, {-20, -12}), word, fontSize);
    return button;
}



/// A close button on a panel's top-right corner.
Button* CornerClose(const char* name, SceneObject* panel) {
    Button* close = RoundButton(name, panel, "button_round_red", "icon_close", kCloseSize);
    RectTransform* rt = close->GetComponent<RectTransform>();
    // Both anchors sit on the top-right corner, so the button keeps its place for any panel size,
    // including the store height that depends on the content.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-20, -20});
    return close;
}

// The pill's object, to which StoreButton can attach a plus, and the text that shows the number.
// Both belong to the scene; this only points at them.
struct Pill {
    SceneObject* object;
    Text* text;
};

/// A dark pill with a picture at its left end and a number in it.
Pill BalancePill(const char* name, const char* textName, SceneObject* parent, Vec2 anchor, Vec2 pos,
                 std::string_view picture) {
    RectTransform* pill = Pinned(name, parent, anchor, pos, kBalancePillSize);
    AddImage(pill, "hud_pill", false);
    AddIcon(Pinned("icon", pill->Owner(), {0, 0.5f}, {22, 0}, {88, 88}), picture);
    // The icon reaches 66 units into the pill, so the number starts at 68. The 72 on the right is
    // room for the plus and is kept on pills without one, leaving 120 of the 260 units for digits.
    Text* text = AddLabel(Stretched(textName, pill->Owner(), {68, 4}, {-72, -4}), kHudFont);
    return {pill->Owner(), text};
}

/// The green plus at a balance pill's right end that opens the store of that balance.
Button* StoreButton(const char* name, const Pill& pill) {
    // Not to be confused with Store::StoreButton, the component on the exchange rows. This is a
    // plain button; what it opens is not decided here, the caller only stores it in a UIManager
    // field.
    Button* plus = RoundButton(name, pill.object, "button_round_green", "icon_plus", 72);
    RectTransform* rt = plus->GetComponent<RectTransform>();
    rt->SetAnchors({1, 0.5f}, {1, 0.5f});
    rt->SetAnchoredPosition({-40, 0});
    return plus;
}


// --- the HUD ------------------------------------------------------------------------------------

void BuildTopBar(UIManager& ui, SceneObject* hud, TimePresenter* presenter) {
    // With a null presenter the bar is built without a timer pill; everything else here is made
    // regardless.
    Button* pause = RoundButton("PauseBtn", hud, "button_round_blue", "icon_pause", kPauseSize);
    RectTransform* pauseRt = pause->GetComponent<RectTransform>();
    pauseRt->SetAnchors({0, 1}, {0, 1});
    // Counted from the top-left corner: a button of 136 centred at 100 leaves a margin of 32 on
    // both sides.
    pauseRt->SetAnchoredPosition({100, -100});
    ui.PauseBtn = pause;

    RectTransform* levelPill = Pinned("levelPill", hud, {0.5f, 1}, {0, -82}, kLevelPillSize);
    AddImage(levelPill, "hud_pill", false);
    ui.levelNoText =
        AddLabel(Stretched("levelNoText", levelPill->Owner(), {20, 6}, {-20, -6}), kHudFont);

    // The part dots: the normal part, the hard part, and a third for any other part number.
    RectTransform* dots = Pinned("levelDots", hud, {0.5f, 1}, {0, -166}, {300, kDotSize + 8});
    auto* row = dots->Owner()->AddComponent<engine::HorizontalLayoutGroup>();
    // Three dots of 52 with two gaps of 22 take 200 of the row's 300 units, and the middle
    // alignment keeps two visible dots centred as well.
    row->spacing = 22;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    for (const char* name : {"dotParent0", "dotParent1", "dotParent2"}) {
        RectTransform* dot = Widget(name, dots->Owner(), {0, 0}, {kDotSize, kDotSize});
        AddImage(dot, "dot_empty", false);
        // A dot is an empty picture with a filled one stretched over it, hidden at first. LevelDot
        // receives just the dot's object, so the lit picture is reached as its child.
        Hide(AddImage(Stretched("lit", dot->Owner()), "dot_filled", false)->Owner());
        ui.levelDots.push_back(LevelDot{dot->Owner()});
    }
    // Index 2 exists because the loop has just added three dots to the list of a fresh UIManager.
    // The third dot stays hidden until a part needs it.
    Hide(ui.levelDots[2].dotParent.Get());

    // The level timer's own text moves into a pill under the dots.
    if (presenter) {
        SceneObject* timerObject = presenter->Owner();
        auto* rt = timerObject->GetComponent<RectTransform>();
        // The timer object was made outside this screen and may have no RectTransform yet, so one
        // is added before it is placed among the widgets.
        if (!rt) rt = timerObject->AddComponent<RectTransform>();
        // Moved under the HUD before it is placed, because anchors and position are measured from
        // the parent.
        timerObject->GetTransform().SetParent(&hud->GetTransform(), false);
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->sizeDelta = kTimerPillSize;
        // -290 + 40 puts the pill's centre 250 units below the top edge.
        rt->SetAnchoredPosition({0, -kTopBand + 40});
        AddImage(rt, "hud_pill", false);
        AddIcon(Pinned("icon", timerObject, {0, 0.5f}, {34, 0}, {64, 64}), "icon_timer");
        // The text may be unset, and then the pill shows just its icon. It was not created by
        // AddLabel, so its font, size, colour and alignment are set by hand to match the other HUD
        // numbers.
        if (Text* text = presenter->TimerText.Get()) {
            auto* textRt = text->GetComponent<RectTransform>();
            if (!textRt) textRt = text->Owner()->AddComponent<RectTransform>();
            textRt->SetAnchors({0, 0}, {1, 1});
            // The icon, 64 wide and centred at 34, ends at 66, which is where the text begins.
            textRt->SetOffsets({66, 4}, {-14, -4});
            text->font = "Bold";
            text->fontSize = kHudFont;
            text->color = kWhite;
            text->alignment = engine::TextAnchor::MiddleCenter;
            // The text must not catch taps meant for what lies beneath it.
            text->raycastTarget = false;
        }
    }

    // The two balances, each with the button that opens its in-level store.
    const Pill silver = BalancePill("silverTicketPill", "silverTicketText", hud, {1, 1},
                                    {-150, -78}, "ticket_silver");
    // Set 92 units lower than the silver pill; at 80 units high the two keep a gap of 12.
    const Pill blue =
        BalancePill("blueTicketPill", "blueTicketText", hud, {1, 1}, {-150, -170}, "ticket_blue");
    ui.silverTicketText = silver.text;
    ui.blueTicketText = blue.text;
    ui.silverTicketStoreBtn = StoreButton("silverTicketStoreBtn", silver);
    ui.blueTicketStoreBtn = StoreButton("blueTicketStoreBtn", blue);
}

// Makes the four power-up buttons from one table. Each entry carries the address of the UIManager
// field to fill, so one loop can serve four different fields.
void BuildPowerUpBar(UIManager& ui, SceneObject* hud) {
    RectTransform* bar = Pinned("powerUpBar", hud, {0.5f, 0}, {0, 165}, {1000, 230});
    struct Entry {
        const char* name;
        const char* icon;
        const char* ticket;
        engine::Ref<Button>* field;
    };
    const Entry entries[] = {
        {"hammerPwrbtn", "icon_hammer", "ticket_silver", &ui.hammerPwrbtn},
        {"removeScrewPwrbtn", "icon_screw_remove", "ticket_blue", &ui.removeScrewPwrbtn},
        {"undoPwrbtn", "icon_undo", "ticket_silver", &ui.undoPwrbtn},
        {"restartPwrbtn", "icon_restart", "ticket_silver", &ui.restartPwrbtn},
    };
    // Centres four buttons on the bar: they land at -360, -120, 120 and 360. The 1.5 is half of
    // the three gaps between four entries, so it has to change when an entry is added or removed.
    float x = -1.5f * kPowerUpSpacing;
    for (const Entry& e : entries) {
        // On this face the price badge sits at the upper right and the padlock at the lower left,
        // so both can be seen together with the icon.
        Button* b = RoundButton(e.name, bar->Owner(), "button_round_orange", e.icon, kPowerUpSize);
        b->GetComponent<RectTransform>()->SetAnchoredPosition({x, 0});
        // What it costs: one ticket of this colour.
        engine::Image* cost = AddIcon(
            Widget("cost", b->Owner(), {66, 62}, {kCostBadgeSize, kCostBadgeSize}), e.ticket);
        // While it cannot be used it turns grey under a padlock rather than looking held down.
        RectTransform* padlock = Widget("padlock", b->Owner(), {-58, -52}, {62, 72});
        AddIcon(padlock, "lock_badge");
        auto* look = b->Owner()->AddComponent<LockedLook>();
        // LockedLook gets the button to follow, both faces to swap between, the pictures that lie
        // on the face, and the padlock to show.
        look->button = b;
        look->face = b->GetComponent<engine::Image>();
        look->normalFace = GameContent::Sprite("button_round_orange");
        look->lockedFace = GameContent::Sprite("button_round_grey");
        look->pictures = {
            b->Owner()->GetTransform().GetChild(0)->Owner()->GetComponent<engine::Image>(), cost};
        look->padlock = padlock->Owner();
        // Starts without the padlock, matching the orange face the button was made with.
        Hide(padlock);
        *e.field = b;
        x += kPowerUpSpacing;
    }
}

// --- panels -------------------------------------------------------------------------------------

void BuildIndication(UIManager& ui, SceneObject* root) {
    // The banner that announces a hard part. The field keeps the whole layer, so showing or hiding
    // it takes the dimming along with the words.
    RectTransform* layer = DimmedLayer("indicationPanel", root);
    RectTransform* ribbon = Widget("ribbon", layer->Owner(), {0, 130}, {960, 176});
    AddImage(ribbon, "panel_ribbon", false);
    AddWord(Stretched("title", ribbon->Owner(), {100, 28}, {-100, -12}), WordIDs::HardLevelID, 68);
    AddWord(Widget("message", layer->Owner(), {0, -40}, {1000, 130}), WordIDs::DifficultySpikeId,
            kBannerFont);
    ui.indicationPanel = layer->Owner();
    Hide(layer);
}

/// A ticket count on the panel's face: the picture left of the number.
Text* TicketCount(const char* name, SceneObject* panel, Vec2 pos, std::string_view picture) {
    RectTransform* rt = Widget(name, panel, pos, {160, 90});
    Text* text = AddLabel(rt, 60, kInk, engine::TextAnchor::MiddleLeft);
    AddIcon(Widget("icon", rt->Owner(), {-130, 0}, {90, 90}), picture);
    // Hidden at once, because BuildBoosterPanel puts the silver and the blue count on the same
    // spot and just one of them should show. The icon is a child of the number and follows it.
    Hide(rt);
    return text;
}

// One panel serves all the boosters. What depends on the chosen one, such as the picture, the
// description and the kind of ticket, is kept in UIManager fields so it can be changed when the
// panel opens.
void BuildBoosterPanel(UIManager& ui, SceneObject* root) {
    RectTransform* layer = DimmedLayer("BoosterPanel", root);
    RectTransform* panel = Panel("panel", layer->Owner(), kBoosterPanelPos, kBoosterPanelSize);
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::BoosterID);
    ui.boosterPanelCloseBtn = CornerClose("boosterPanelCloseBtn", p);

    RectTransform* frame = Widget("iconFrame", p, {0, 250}, {300, 300});
    AddImage(frame, "panel_inset", false);
    // The hammer is just the starting picture; BuildGameplayScreen gives the UIManager a sprite
    // for each booster.
    ui.boosterTypeImage =
        AddIcon(Widget("boosterTypeImage", frame->Owner(), {0, 0}, {220, 220}), "icon_hammer");
    ui.boosterPanelInfoText =
        AddLabel(Widget("boosterPanelInfoText", p, {0, 30}, {800, 140}), kBodyFont, kInk);
    ui.availableSilverTicketTxt =
        TicketCount("availableSilverTicketTxt", p, {40, -100}, "ticket_silver");
    ui.availableBlueTicketTxt = TicketCount("availableBlueTicketTxt", p, {40, -100}, "ticket_blue");

    // Pay one ticket (its picture is the button's first child), or watch a video for free.
    RectTransform* use = Widget("boosterPanelUseTicketBtn", p, {-255, -255}, {360, 150});
    ui.boosterPanelUseTicketBtn = MakeButton(use, "button_green");
    AddIcon(Pinned("ticket", use->Owner(), {0, 0.5f}, {100, 4}, {104, 104}), "ticket_silver");
    // The price is fixed text, not read from content or from the word tables, so a change of price
    // has to be made here too.
    AddLabel(Stretched("price", use->Owner(), {170, 18}, {-30, -12}), 64)->text = "x1";
    ui.boosterPanelVideoAdBtn = WideButton("boosterPanelVideoAdBtn", p, {200, -255}, {480, 150},
                                           "button_blue", "icon_video_ad", WordIDs::FreeID, 50);
    ui.boosterPanelStorebtn =
        WideButton("boosterPanelStorebtn", p, {0, -430}, {740, 130}, "button_orange",
                   "ticket_silver_double", WordIDs::AddTicketsID);
    Hide(layer);
    ui.BoosterPanel = layer->Owner();
}

/// One choice of the hard-part panel: a big picture, its name and its price of one ticket.
Button* HardChoice(const char* name, SceneObject* panel, float x, std::string_view face,
                   std::string_view icon, WordIDs word) {
    // Called with x at -225 and 225: two cards of 420 then leave 30 units between them.
    RectTransform* rt = Widget(name, panel, {x, 90}, {420, 400});
    Button* button = MakeButton(rt, face);
    AddIcon(Widget("icon", rt->Owner(), {0, 100}, {150, 150}), icon);
    // Two lines are allowed: some languages need them for these names.
    AddWord(Widget("label", rt->Owner(), {0, -42}, {390, 120}), word, 50);
    RectTransform* cost = Widget("cost", rt->Owner(), {0, -150}, {200, 76});
    AddIcon(Widget("ticket", cost->Owner(), {-50, 0}, {76, 76}), "ticket_silver");
    AddLabel(Widget("price", cost->Owner(), {40, 0}, {100, 76}), 56)->text = "x1";
    return button;
}

// Takes the same place and size as the booster panel, so a ticket store opened from its plus
// covers it completely too.
void BuildHardLevelPanel(UIManager& ui, SceneObject* root) {
    RectTransform* layer = DimmedLayer("hardLevelPanel", root);
    RectTransform* panel = Panel("panel", layer->Owner(), kBoosterPanelPos, kBoosterPanelSize);
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::HardLevelID);
    AddWord(Widget("message", p, {0, 380}, {820, 100}), WordIDs::DifficultySpikeId, 64, kInk);
    ui.useTicketTimeBtnHlw = HardChoice("useTicketTimeBtnHlw", p, -225, "button_blue", "icon_timer",
                                        WordIDs::ExtraPlayTimeID);
    ui.useTicketElePwrBtnHlw = HardChoice("useTicketElePwrBtnHlw", p, 225, "button_orange",
                                          "icon_electric", WordIDs::BoosterID);
    const Pill balance = BalancePill("silverBalance", "availableSilverTicketTxtHardPanel", p,
                                     {0.5f, 0.5f}, {0, -190}, "ticket_silver");
    ui.availableSilverTicketTxtHardPanel = balance.text;
    ui.silverticketStorebtnHlw = StoreButton("silverticketStorebtnHlw", balance);
    // The empty picture name makes WideButton skip the picture, and the word gets nearly the full
    // width.
    ui.continueBtnHlw = WideButton("continueBtnHlw", p, {0, -400}, kWideButton, "button_green", {},
                                   WordIDs::ContinueID);
    Hide(layer);
    ui.hardLevelPanel = layer->Owner();
}

// Three buttons 190 apart and 150 high, which leaves 40 between them. The restart here has its own
// field, restartBtn, separate from the restartPwrbtn of the power-up bar.
void BuildPausePanel(UIManager& ui, SceneObject* root) {
    RectTransform* layer = DimmedLayer("pausePanel", root);
    RectTransform* panel = Panel("panel", layer->Owner(), {0, 0}, {820, 880});
    SceneObject* p = panel->Owner();
    TitleRibbon(p, WordIDs::PauseID);
    ui.resumebtn = WideButton("resumebtn", p, {0, 140}, kWideButton, "button_green", "icon_play",
                              WordIDs::ContinueID);
    ui.restartBtn = WideButton("restartBtn", p, {0, -50}, kWideButton, "button_orange",
                               "icon_restart", WordIDs::RestartID);
    ui.homebtn = WideButton("homebtn", p, {0, -240}, kWideButton, "button_blue", "icon_home",
                            WordIDs::HomeId);
    Hide(layer);
    ui.pausePanel = layer->Owner();
}

/// One in-level ticket store: its balance, the exchanges the content lists, and its close button.
/// An exchange changes the balances the screen shows at once.
SceneObject* TicketStorePanel(UIManager& ui, const char* name, SceneObject* parent, WordIDs title,
                              std::string_view single, ExchangeKind kind,
                              const std::vector<TicketOffer>& offers, float height,
                              const char* closeName, engine::Ref<Button>& close,
                              const char* balanceName, engine::Ref<Text>& balance) {
    // The close and balance parameters are references to UIManager fields, filled here so that the
    // same code can build the silver and the blue store.
    RectTransform* panel = Panel(name, parent, kBoosterPanelPos, {kBoosterPanelSize.x, height});
    SceneObject* p = panel->Owner();
    TitleRibbon(p, title);
    close = CornerClose(closeName, p);
    balance =
        BalancePill("balance", balanceName, p, {0.5f, 1}, {-170, -kStoreBalanceDrop}, single).text;
    // The first row's centre lies 380 below the panel's top edge, 180 under the balance. At a
    // height of 1060 that is 530 - 380 = 150, and the next rows land at -50 and -250. An empty
    // list simply gives a store without rows.
    float y = height / 2 - 380;
    int i = 0;
    // The listeners hold a Ref and test it before use, so one that fires after the UIManager is
    // gone does nothing.
    const engine::Ref<UIManager> self(&ui);
    for (const TicketOffer& offer : offers) {
        const std::string rowName = "offer" + std::to_string(i++);
        Store::StoreButton* row = BuildExchangeRow(rowName, p, {0, y}, 800, kind, offer);
        auto refresh = [self] {
            if (self) self->UpdateDatabaseUI();
        };
        // Both events are connected on every row whatever the store's kind, so the refresh does
        // not depend on which of them the exchange raises.
        row->onExchangeBlueTicketsSuccessEvent.AddSceneListener(refresh);
        row->onExchangeSilverTicketsSuccessEvent.AddSceneListener(refresh);
        y -= kOfferRow;
    }
    Hide(p);
    return p;
}

// The three stores share one dimmed layer. The layer and each store are hidden separately, so
// opening a store means showing miniStoreParent as well as the store's own panel, with the other
// two left hidden.
void BuildStores(UIManager& ui, SceneObject* root, const GameplayScreenContent& content) {
    RectTransform* layer = DimmedLayer("miniStoreParent", root);
    SceneObject* s = layer->Owner();
    // The longer list sets the height for all the stores, so that they match and the shared
    // golden-screw balance fits each of them.
    const std::size_t rows =
        std::max(content.silverTicketStore.size(), content.blueTicketStore.size());
    // Three offers against two count as 3 rows, giving 460 + 600 = 1060. That is 380 above the
    // first row's centre and 280 below the last one's. A short list falls back to the booster
    // panel's height, which a store must at least cover.
    const float height = std::max(kBoosterPanelSize.y, 460 + kOfferRow * static_cast<float>(rows));
    ui.silverTicketStorePanel = TicketStorePanel(
        ui, "silverTicketStorePanel", s, WordIDs::SilverTicketsID, "ticket_silver",
        ExchangeKind::Silver, content.silverTicketStore, height, "silverTicketStoreCloseBtn",
        ui.silverTicketStoreCloseBtn, "miniStoreSilverTicketTxt", ui.miniStoreSilverTicketTxt);
    ui.blueTicketStorePanel = TicketStorePanel(
        ui, "blueTicketStorePanel", s, WordIDs::MagicTicketsID, "ticket_blue", ExchangeKind::Blue,
        content.blueTicketStore, height, "blueTicketStoreCloseBtn", ui.blueTicketStoreCloseBtn,
        "miniStoreBlueTicketTxt", ui.miniStoreBlueTicketTxt);

    RectTransform* golden =
        Panel("goldenScrewStorePanel", s, kBoosterPanelPos, {kBoosterPanelSize.x, height});
    TitleRibbon(golden->Owner(), WordIDs::GoldenScrewsID);
    ui.goldenScrewCloseBtn = CornerClose("goldenScrewCloseBtn", golden->Owner());
    // The game sells nothing for money: golden screws come from a rewarded video.
    AddIcon(Widget("icon", golden->Owner(), {0, 60}, {300, 300}), "icon_golden_screw");
    // The amount shown and the amount paid out below come from the same content value, so they
    // agree.
    AddLabel(Widget("amount", golden->Owner(), {0, -150}, {400, 110}), 80, kInk)->text =
        "x" + std::to_string(content.goldenScrewsPerVideo);
    Button* video = WideButton("goldenScrewVideoBtn", golden->Owner(), {0, -330}, {720, 150},
                               "button_blue", "icon_video_ad", WordIDs::watchvideoadID, 48);
    // The amount is copied into the listener, which can run long after this function has returned.
    video->onClick.AddSceneListener([self = engine::Ref<UIManager>(&ui),
                                     amount = content.goldenScrewsPerVideo] {
        // With no video ready the tap is only logged: no screws are given and the store stays
        // open.
        if (!KVT_AdsManager::IsRewardedVideoAvailable()) {
            engine::Log("video ad not Available");
            return;
        }
        // The reward is paid inside the callback, not on the tap, so asking for a video earns
        // nothing by itself.
        KVT_AdsManager::ShowRewardedVideo([self, amount] {
            // The balance is raised even when the screen has gone in the meantime; just the redraw
            // depends on the UIManager still being there.
            GameManager::SetGoldenScrews(GameManager::GoldenScrews() + amount);
            if (self) self->UpdateDatabaseUI();
        });
    });
    Hide(golden);
    ui.goldenScrewStorePanel = golden->Owner();

    // One golden-screw balance serves every store: it sits on top of them, beside the ticket
    // balance of the store that is open.
    const float balanceY = kBoosterPanelPos.y + height / 2 - kStoreBalanceDrop;
    // This pill hangs on the layer, not on a panel, so its height is worked out from the panels'
    // position. It ends up level with the ticket balance, which sits the same 200 below the
    // panel's top edge.
    ui.miniStoregoldenScrewTxt = BalancePill("goldenScrewPill", "miniStoregoldenScrewTxt", s,
                                             {0.5f, 0.5f}, {170, balanceY}, "icon_golden_screw")
                                     .text;
    Hide(layer);
    ui.miniStoreParent = s;
}

// Uses a plain stretched layer instead of a dimmed one, because the sky background covers the
// whole screen.
void BuildLoadingPanel(UIManager& ui, SceneObject* root) {
    RectTransform* layer = Stretched("loadingPanel", root);
    // Drawn at the reference size and stretched over whatever shape the canvas has.
    RectTransform* background = Widget("background", layer->Owner(), {0, 0}, {1080, 1920});
    AddImage(background, "bg_sky");
    background->Owner()->AddComponent<ParentFitter>();
    AddIcon(Widget("mascot", layer->Owner(), {0, 170}, {360, 520}), "mascot_silver");
    RectTransform* bar = Widget("loadingBar", layer->Owner(), {0, -330}, {720, 64});
    AddImage(bar, "bar_bg", false);
    Image* fill =
        AddImage(Stretched("loadingSlider", bar->Owner(), {8, 8}, {-8, -8}), "bar_fill", false);
    // Despite its name, loadingSlider is a picture that is revealed from the left as its fill
    // amount grows. It starts at 0, in step with the "0 %" text below.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    fill->SetFillAmount(0);
    ui.loadingSlider = fill;
    Text* perc = AddLabel(Widget("loadingPerc", layer->Owner(), {0, -430}, {400, 90}), 60, kInk);
    perc->text = "0 %";
    ui.loadingPerc = perc;
    Hide(layer);
    ui.loadingPanel = layer->Owner();
}

}  // namespace

// Call this during the scene's build, after the puzzle's objects exist and after
// LoadGameplayScreenSettings and GameContent::Load have run. The presenter may be null. The
// returned UIManager is a component of the new root object, so the caller does not own it.
UIManager* BuildGameplayScreen(ReferenceManager& registry, TimeHandler& timer,
                               TimePresenter* presenter) {
    // Declared before the first object is created and alive until the return, so the whole screen
    // is built inside it.
    engine::ConstructionScope scope;
    const GameplayScreenContent& content = GameplayScreenSettings();

    SceneObject* root = engine::CreateObject("UIManager");
    auto* canvas = root->AddComponent<engine::Canvas>();
    // The canvas can come out wider or taller than the reference layout, which is why HUD parts
    // are anchored to the screen's edges rather than placed from its centre.
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    canvas->sortingOrder = kCanvasOrder;
    auto* ui = root->AddComponent<UIManager>();

    ui->nextScene = content.nextScene;
    ui->currentScene = content.currentScene;
    ui->loadingTime = content.loadingTime;
    // These sprites are looked up once and kept, so the UIManager can swap pictures later without
    // asking for them by name.
    ui->silverTicketSingle = GameContent::Sprite("ticket_silver");
    ui->silverTicketDouble = GameContent::Sprite("ticket_silver_double");
    ui->blueTicketSingle = GameContent::Sprite("ticket_blue");
    ui->blueTicketDouble = GameContent::Sprite("ticket_blue_double");
    ui->hammerIcon = GameContent::Sprite("icon_hammer");
    ui->undoIcon = GameContent::Sprite("icon_undo");
    ui->restartIcon = GameContent::Sprite("icon_restart");
    ui->ScrewRomoveIcon = GameContent::Sprite("icon_screw_remove");
    ui->addHoleIcon = GameContent::Sprite("icon_add_hole");

    // Later siblings draw on top: stores open over the panels they come from, loading over all.
    SceneObject* hud = Stretched("gamplayPanel", root)->Owner();
    ui->gamplayPanel = hud;
    BuildTopBar(*ui, hud, presenter);
    BuildPowerUpBar(*ui, hud);
    ui->timePresenter = presenter;
    BuildIndication(*ui, root);
    BuildBoosterPanel(*ui, root);
    BuildHardLevelPanel(*ui, root);
    BuildPausePanel(*ui, root);
    BuildLevelEndPanels(*ui, root, registry);
    BuildStores(*ui, root, content);
    BuildLoadingPanel(*ui, root);

    // Looked up just once, here: a ScrewClicker created later would not reach the screen.
    ui->screwClick = engine::FindObjectOfType<ScrewClicker>();
    // Without a ScrewDestroyer in the scene, the remove-screw and undo events get no listener
    // here, and raising them has no effect on the board from this side.
    if (ScrewDestroyer* destroyer = engine::FindObjectOfType<ScrewDestroyer>()) {
        const engine::Ref<ScrewDestroyer> d(destroyer);
        ui->OnRemoveScrewPowerUp.AddSceneListener([d] {
            if (d) d->StartBlink();
        });
        ui->OnUndoPowerUp.AddSceneListener([d] {
            if (d) d->Undo();
        });
    }
    // The restart event leads back to the UIManager itself. The Ref keeps the listener harmless
    // once the object is destroyed.
    const engine::Ref<UIManager> self(ui);
    ui->OnRestartPowerUp.AddSceneListener([self] {
        if (self) self->OnRestartPwrUp();
    });
    // The timer arrives as a plain reference but is kept as a Ref, because the listener may
    // outlive it. The number of seconds is copied now, so content loaded later does not change it.
    const engine::Ref<TimeHandler> timerRef(&timer);
    ui->OnAddUpTimeExtraTime.AddSceneListener([timerRef, seconds = content.hardPartExtraSeconds] {
        if (timerRef) timerRef->AddTime(seconds);
    });

    // Done last, so whoever finds the UIManager through the registry meets a finished screen with
    // its fields filled.
    registry._uiManager = ui;
    return ui;
}

}  // namespace game
