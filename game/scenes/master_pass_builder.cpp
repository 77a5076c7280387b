/*
 * Turns a JSON tier list into checked settings, and builds the master pass object tree from them:
 * a full panel, a short panel and the fly-in object beside them. Parsing stops at the first fault
 * and reports it as text, and only a complete result is kept in the one static store that the
 * menu-only builder reads later. The layout helpers each create a piece and hand its parts back,
 * so that the builders can store them in the fields of the pass. Order matters while building,
 * because later steps look objects up by name or copy references that earlier steps stored.
 */
#include "game/scenes/master_pass_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/content/json_file.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/live/master_pass.hpp"
#include "game/live/master_pass_elements.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/ui_widgets.hpp"
#include "game/store/ticket_anim.hpp"

namespace game {
namespace {

using namespace widgets;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

// --- content ------------------------------------------------------------------------------------

constexpr int kMostTiers = 200;
// Bounds the sticks of a single tier. With 200 tiers at this limit the sum is 20,000,000, against
// an int maximum of about 2.1 billion.
constexpr int kMostSticks = 100000;
constexpr int kMostAmount = 1000000;

// Rejects the first key that is not in the list, so a misspelled entry is reported instead of
// being silently ignored. The path is joined in front: at "tiers[2]" with key "fre" gives
// "tiers[2].fre: unknown entry", while an empty path gives the key alone. An empty result means
// that all keys are known. Callers check first that the value is an object.
std::string OnlyKeys(const nlohmann::json& v, const std::string& at,
                     std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : v.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return (at.empty() ? "" : at + ".") + key + ": unknown entry";
        }
    }
    return {};
}

// Checks and copies in one pass, returning an empty string on success or the first fault found. On
// a fault the output may already hold the level and some tiers, so the caller must throw it away.
std::string Read(const nlohmann::json& data,
                 const std::function<bool(const std::string&)>& artExists,
                 MasterPassContent& out) {
    if (!data.is_object()) return "must be an object, got " + DescribeJson(data);
    // "_comment" is accepted here and never read, so the file can carry a note. Only the top level
    // allows it; inside a tier it is an unknown entry.
    if (std::string e = OnlyKeys(data, "", {"_comment", "requiredLevelTounlock", "tiers"});
        !e.empty()) {
        return e;
    }
    if (std::string e =
            ReadWholeNumber(data, "requiredLevelTounlock", 0, 100000, out.requiredLevelTounlock);
        !e.empty()) {
        return e;
    }
    // Tested before the lookup because at() throws on a missing key, and faults here are returned
    // as text.
    if (!data.contains("tiers")) return "tiers: missing";
    const nlohmann::json& tiers = data.at("tiers");
    if (!tiers.is_array() || tiers.empty() || tiers.size() > kMostTiers) {
        return "tiers: must be a list of 1 to " + std::to_string(kMostTiers) + " tiers, got " +
               DescribeJson(tiers);
    }
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        // The index counts from zero, so a third tier without its paid reward reads
        // "tiers[2].paid: missing".
        const std::string at = "tiers[" + std::to_string(i) + "]";
        const nlohmann::json& t = tiers[i];
        if (!t.is_object()) return at + ": must be an object, got " + DescribeJson(t);
        if (std::string e = OnlyKeys(t, at, {"sticks", "free", "paid"}); !e.empty()) return e;
        MasterPassTierEntry entry;
        if (std::string e = ReadWholeNumber(t, "sticks", 1, kMostSticks, entry.sticks, at);
            !e.empty()) {
            return e;
        }
        // Both tracks go through the same checks. The pairs hold pointers into the entry, so each
        // reward is written straight into its own half and "free" faults are reported before
        // "paid" ones.
        for (const auto& [key, reward] :
             {std::pair{"free", &entry.free}, std::pair{"paid", &entry.paid}}) {
            if (!t.contains(key)) return at + "." + key + ": missing";
            if (std::string e =
                    ReadRewardRow(t.at(key), at + "." + key, kMostAmount, *reward, artExists);
                !e.empty()) {
                return e;
            }
        }
        // Reached only when the sticks and both rewards were accepted, so the list never holds a
        // half-read tier. File order is kept, and it becomes the order of the rows and of the
        // pass's rewards.
        out.tiers.push_back(std::move(entry));
    }
    // kMostTiers x kMostSticks stays far inside int: the bank's total never wraps.
    return {};
}

// The one store behind loading, reading and forgetting the settings. As a function-local static it
// is created on first use, so it does not depend on the order in which other statics are set up.
std::optional<MasterPassContent>& KeptSettings() {
    static std::optional<MasterPassContent> kept;
    return kept;
}

// --- layout -------------------------------------------------------------------------------------

// Reference layout, canvas units (1080 x 1920), from the sheet's centre.
constexpr Vec2 kSheetSize{980, 1560};
constexpr Vec2 kSheetPos{0, -80};
// Measured down from the top edge of the layer, unlike the values around it, because the balance
// pills are pinned to that edge.
constexpr float kTopBarY = -96;
constexpr Vec2 kBalanceSize{300, 84};
constexpr float kTimerY = 640;
constexpr float kTierBarY = 535;
constexpr float kTracksY = 432;
constexpr float kTrackX = 268;
constexpr float kViewTop = 378;
constexpr float kViewBottom = -470;
// Together with the gap this makes a step of 224 units from one row to the next. The tier bars use
// the same sum for their height, so changing either value keeps them joined.
constexpr float kRowHeight = 210;
constexpr float kRowGap = 14;
constexpr Vec2 kCellSize{350, 190};
// The bank is 250 high, so it spans -495 to -745: 25 units under the tier view's bottom at -470
// and 35 above the sheet's lower edge at -780. Moving the view or resizing the sheet means
// checking these gaps.
constexpr float kBankY = -620;
constexpr Vec2 kBankSize{880, 250};
/// Over the menu and the gameplay screen, under the ads.
constexpr int kCanvasOrder = 100;
constexpr Color kClearHit{1, 1, 1, 0};

// The short panel: a card low on the screen, under the completion panel's figure.
constexpr Vec2 kShortPos{0, -610};
constexpr Vec2 kShortSize{940, 330};

// Makes a trough with a filled image inside it, inset by 6 on each side, so a 620 x 64 trough
// holds a 608 x 52 fill. The fill is returned, as it is the part that changes; a caller needing
// the trough has to find it by name.
Image* Bar(const char* troughName, const char* fillName, SceneObject* parent, Vec2 pos, Vec2 size,
           engine::FillMethod method = engine::FillMethod::Horizontal) {
    RectTransform* trough = Widget(troughName, parent, pos, size);
    AddImage(trough, "bar_bg", false);
    Image* fill = AddImage(Stretched(fillName, trough->Owner(), {6, 6}, {-6, -6}), "bar_fill", false);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = method;
    // The tiers run down the list, so a tier's own bar fills from its top.
    fill->fillOrigin = method == engine::FillMethod::Vertical ? engine::FillOrigin::Top
                                                              : engine::FillOrigin::Left;
    // Starts empty, so nothing shows as earned before real progress is set.
    fill->SetFillAmount(0);
    return fill;
}

// Builds one pill and returns only its number, which is what the pass stores. The text box starts
// 84 units in, leaving the left end to the icon.
Text* Balance(const char* pillName, const char* textName, SceneObject* parent, float x,
              const char* icon) {
    // Over the menu's own balances, and opaque: the menu's numbers must not show through.
    RectTransform* pill = Pinned(pillName, parent, {0.5f, 1}, {x, kTopBarY}, kBalanceSize);
    AddImage(pill, "label_dark", false);
    AddIcon(Pinned("icon", pill->Owner(), {0, 0.5f}, {44, 0}, {80, 80}), icon);
    return AddLabel(Stretched(textName, pill->Owner(), {84, 4}, {-30, -4}), 48);
}

/// A red count on a corner; starts hidden.
SceneObject* Badge(const char* name, const char* textName, SceneObject* parent, Vec2 pos,
                   engine::Ref<Text>& text) {
    RectTransform* badge = Widget(name, parent, pos, {70, 70});
    AddIcon(badge, "badge_alert");
    // The count replaces the mark's own sign: a red disc under it.
    RectTransform* disc = Stretched("disc", badge->Owner(), {8, 8}, {-8, -8});
    // Added before the text so that the number lies on the disc and not beneath it.
    AddImage(disc, "button_round_red", false);
    text = AddLabel(Stretched(textName, badge->Owner(), {6, 6}, {-6, -6}), 40);
    Hide(badge);
    return badge->Owner();
}

// Returns the button with its object already hidden, so a new cell offers no claim until it is
// shown from elsewhere.
engine::Button* ClaimButton(const char* name, SceneObject* cell) {
    RectTransform* rt = Pinned(name, cell, {0.5f, 0}, {0, 40}, {230, 78});
    engine::Button* button = MakeButton(rt, "button_green");
    AddWord(Stretched("label", rt->Owner(), {16, 12}, {-16, -6}), WordIDs::ClaimID, 44)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    Hide(rt);
    return button;
}

/// One reward of a tier: its card, picture, amount and claim button.
void RewardCell(const char* cellName, SceneObject* row, float x, engine::Ref<Image>& image,
                engine::Ref<Text>& amount, engine::Ref<engine::Button>& claim,
                const char* claimName, const char* face, engine::Ref<SceneObject>& claimedMark,
                const char* markName) {
    RectTransform* cell = Widget(cellName, row, {x, 0}, kCellSize);
    AddImage(cell, face, false);
    // The sign of x also picks the object names: -268 gives the free names, and zero or more gives
    // the paid ones. The golden screw is only the picture the cell starts with.
    image = AddIcon(Pinned(x < 0 ? "freeRewardImage" : "paidRewardImage", cell->Owner(),
                           {0.5f, 1}, {-60, -62}, {104, 104}),
                    "icon_golden_screw");
    // Left-aligned right beside the picture, so short and long amounts start at the same place.
    amount = AddLabel(Pinned(x < 0 ? "freeRewardText" : "paidRewardText", cell->Owner(), {0.5f, 1},
                             {70, -62}, {160, 80}),
                      52, kInk, engine::TextAnchor::MiddleLeft);
    claim = ClaimButton(claimName, cell->Owner());
    // Where the claim button was: a tick once the reward is taken.
    RectTransform* mark = Pinned(markName, cell->Owner(), {0.5f, 0}, {0, 44}, {80, 80});
    AddIcon(mark, "badge_tick");
    Hide(mark);
    claimedMark = mark->Owner();
}

// Builds one row with its top edge the given distance below the top of the list, and links its
// parts to the row component. It sets no reward picture, amount or tier number of its own; those
// depend on data this function does not receive.
MasterPassElements* TierRow(SceneObject* content, int index, float top) {
    const std::string name = "MasterPassElements" + std::to_string(index);
    RectTransform* rt = engine::CreateUiObject(name, content);
    // Anchor and pivot both sit at the top centre, so the offset is simply the negated distance:
    // the first row is at -14 and the second at -238.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {880, kRowHeight};
    rt->SetAnchoredPosition({0, -top});
    auto* e = rt->Owner()->AddComponent<MasterPassElements>();

    // The tier's bar runs down the middle behind its number, joining the rows into one track.
    e->progressBar = Bar("tierBar", "progressBar", rt->Owner(), {0, 0}, {44, kRowHeight + kRowGap},
                         engine::FillMethod::Vertical);
    RectTransform* number = Widget("indexBadge", rt->Owner(), {0, 0}, {104, 104});
    AddImage(number, "button_round_orange", false);
    e->indexText = AddLabel(Stretched("indexText", number->Owner(), {8, 12}, {-8, -4}), 46);

    // Cells centred 268 units out and 350 wide end 93 units from the middle, which leaves a
    // 186-unit channel for the 104-wide number and the bar behind it.
    RewardCell("freeReward", rt->Owner(), -kTrackX, e->freeRewardImage, e->freeRewardText,
               e->freeClaimBtn, "freeClaimBtn", "panel_inset", e->freeClaimedMark,
               "freeClaimedMark");
    RewardCell("paidReward", rt->Owner(), kTrackX, e->paidRewardImage, e->paidRewardText,
               e->paidClaimBtn, "paidClaimBtn", "panel_inset", e->paidClaimedMark,
               "paidClaimedMark");
    // The padlock sits over the paid reward's picture while it cannot be claimed.
    SceneObject* paidCell = rt->Owner()->FindDescendant("paidReward", true);
    // Its parent is found by the name "paidReward" given to the cell just above, so the two
    // strings must change together.
    RectTransform* lock = Pinned("lockImage", paidCell, {0.5f, 1}, {-18, -92}, {56, 64});
    AddIcon(lock, "lock_badge");
    e->lockImage = lock->Owner();
    return e;
}

// Fills the header fields of the pass: time left, current tier with its bar, and the two counts of
// waiting rewards. The progress text needs the bar to exist already, because it is placed inside
// it.
void BuildHeader(MasterPass& pass, SceneObject* sheet) {
    // The season's clock.
    RectTransform* timer = Widget("seasonTimer", sheet, {0, kTimerY}, {700, 76});
    AddImage(timer, "hud_pill", false);
    AddIcon(Pinned("icon", timer->Owner(), {0, 0.5f}, {40, 0}, {64, 64}), "icon_timer");
    Text* ends = AddWord(Stretched("label", timer->Owner(), {84, 6}, {-210, -6}),
                         WordIDs::SeasonEndsInID, 40);
    ends->alignment = engine::TextAnchor::MiddleLeft;
    ends->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    pass.timeLeftText = AddLabel(Pinned("timeLeftText", timer->Owner(), {1, 0.5f}, {-105, 0},
                                        {190, 64}),
                                 44, {1, 0.86f, 0.3f, 1});

    // The tier in progress: its number and its bar.
    RectTransform* level = Widget("tierBadge", sheet, {-360, kTierBarY}, {120, 120});
    AddImage(level, "button_round_blue", false);
    pass.lvlText = AddLabel(Stretched("lvlText", level->Owner(), {8, 14}, {-8, -4}), 56);
    pass.progressBar = Bar("tierProgress", "progressBar", sheet, {50, kTierBarY}, {620, 64});
    // Bar hands back the fill, so the trough is fetched by its name. The text stretches over the
    // whole trough and stays centred on it however far the fill has come.
    pass.progressText = AddLabel(
        Stretched("progressText", sheet->FindDescendant("tierProgress", true), {0, 4}, {0, -4}),
        40);
    AddIcon(Widget("stickIcon", sheet, {430, kTierBarY}, {90, 90}), "stick");

    // The two tracks' headings with their counts of rewards waiting.
    for (const bool paid : {false, true}) {
        // The same offset as the reward cells in the rows, so each heading stands over its own
        // column.
        const float x = paid ? kTrackX : -kTrackX;
        RectTransform* head = Widget(paid ? "paidTrack" : "freeTrack", sheet, {x, kTracksY},
                                     {kCellSize.x, 80});
        AddImage(head, paid ? "button_orange" : "button_blue", false);
        // Clear of the count on the right end.
        AddWord(Stretched("label", head->Owner(), {24, 12}, {-54, -6}),
                paid ? WordIDs::PremiumID : WordIDs::FreeID, 46)
            ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        // Bound by reference so that Badge writes the text into the matching field of the pass; a
        // copy would leave that field unset.
        engine::Ref<Text>& count = paid ? pass.paidUnclaimedText : pass.freeUnclaimedText;
        SceneObject* badge = Badge(paid ? "paidUnclaimedObj" : "freeUnclaimedObj",
                                   paid ? "paidUnclaimedText" : "freeUnclaimedText", head->Owner(),
                                   {kCellSize.x / 2 - 14, 30}, count);
        (paid ? pass.paidUnclaimedObj : pass.freeUnclaimedObj) = badge;
    }
}

// Makes the scrolling list with one row per tier. The caller passes the size of the same list the
// rewards were copied from, so row i and reward i belong together.
void BuildTiers(MasterPass& pass, SceneObject* sheet, std::size_t tiers) {
    const float height = kViewTop - kViewBottom;
    RectTransform* view = Widget("tierView", sheet, {0, (kViewTop + kViewBottom) / 2},
                                 {kSheetSize.x - 60, height});
    AddImage(view, "panel_inset");
    auto* scroll = view->Owner()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    RectTransform* list = engine::CreateUiObject("content", view->Owner());
    // Stretched across the top edge of the view, so a width delta of 0 means the full width of the
    // view, and the list grows downwards.
    list->SetAnchors({0, 1}, {1, 1});
    list->pivot = {0.5f, 1};
    scroll->content = list;
    float top = kRowGap;
    for (std::size_t i = 0; i < tiers; ++i) {
        // The returned row is not kept here. Rows stay reachable as children of the list, in tier
        // order, and the list itself goes to the pass.
        TierRow(list->Owner(), static_cast<int>(i), top);
        top += kRowHeight + kRowGap;
    }
    // The running offset ends as the full height, including a gap at both ends. Three tiers give
    // 14 + 3 x 224 = 686, which fits the 848-unit view; four give 910, so from there on the list
    // is taller than the view.
    list->sizeDelta = {0, top};
    list->SetAnchoredPosition({0, 0});
    pass.content = list->Owner();
}

// Links the bonus bar, its text, the prize amount and the claim button to the pass. The bar is
// made before its text, which looks the trough up by name.
void BuildBank(MasterPass& pass, SceneObject* sheet) {
    RectTransform* bank = Widget("bonusBank", sheet, {0, kBankY}, kBankSize);
    AddImage(bank, "panel_inset", false);
    Text* title = AddWord(Pinned("title", bank->Owner(), {0, 1}, {250, -44}, {440, 70}),
                          WordIDs::BonusBankID, 48, kInk);
    title->alignment = engine::TextAnchor::MiddleLeft;
    title->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    pass.bonusFillBar =
        Bar("bonusBar", "bonusFillBar", bank->Owner(), {-130, -10}, {560, 60});
    pass.bonusProgressText = AddLabel(
        Stretched("bonusProgressText", bank->Owner()->FindDescendant("bonusBar", true), {0, 4},
                  {0, -4}),
        38);
    RectTransform* prize = Pinned("bonusPrize", bank->Owner(), {1, 0.5f}, {-140, 40}, {220, 100});
    AddIcon(Pinned("icon", prize->Owner(), {0, 0.5f}, {50, 0}, {90, 90}), "icon_golden_screw");
    pass.bonusRewardAmount =
        AddLabel(Stretched("bonusRewardAmount", prize->Owner(), {100, 6}, {0, -6}), 52, kInk,
                 engine::TextAnchor::MiddleLeft);
    RectTransform* claim = Pinned("bonusBankClaimBtn", bank->Owner(), {1, 0}, {-140, 56},
                                  {240, 86});
    pass.bonusBankClaimBtn = MakeButton(claim, "button_green");
    AddWord(Stretched("label", claim->Owner(), {16, 14}, {-16, -6}), WordIDs::ClaimID, 46)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // Hidden at the start, like the claim buttons in the rows.
    Hide(claim);
}

// Builds the dimmed layer with the balances, then the sheet, and hides the layer as a whole at the
// end. It has to run before the ticket fly-in is built, which copies the three balance texts set
// here.
void BuildFullPanel(MasterPass& pass, SceneObject* panels, std::size_t tiers) {
    RectTransform* layer = DimmedLayer("masterPassPanel", panels);
    // The three pills stand 305 units apart and are 300 wide, so only 5 units separate them. A
    // wider pill needs new offsets for all three.
    pass.screwText = Balance("screwPill", "screwText", layer->Owner(), -375, "icon_golden_screw");
    pass.silverTicketText =
        Balance("silverPill", "silverTicketText", layer->Owner(), -70, "ticket_silver");
    pass.blueTicketText =
        Balance("bluePill", "blueTicketText", layer->Owner(), 235, "ticket_blue");

    RectTransform* sheet = Panel("sheet", layer->Owner(), kSheetPos, kSheetSize);
    SceneObject* s = sheet->Owner();
    TitleRibbon(s, WordIDs::MasterPassID);
    RectTransform* close = Pinned("masterPassPanelCloseBtn", s, {1, 1}, {-20, -20}, {130, 130});
    pass.masterPassPanelCloseBtn = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {78, 78}), "icon_close");

    BuildHeader(pass, s);
    BuildTiers(pass, s, tiers);
    BuildBank(pass, s);
    Hide(layer);
}

// One controller is built on the first call and shared from then on, so it must be treated as
// read-only.
std::shared_ptr<const engine::AnimatorController> Punch() {
    static const auto controller = [] {
        auto punch = std::make_shared<engine::AnimationClip>(MasterPass::kPunchState, 0.24f);
        // Scale goes from 1 up to 1.35 at 0.08 s and back to 1 at 0.24 s, a quick swell and a
        // slower return that ends at the size it began with.
        punch->AddScaleKey("", 0.0f, {1, 1, 1})
            .AddScaleKey("", 0.08f, {1.35f, 1.35f, 1})
            .AddScaleKey("", 0.24f, {1, 1, 1});
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Idle", nullptr).AddState(MasterPass::kPunchState, punch);
        // With no conditions and an exit time of 1, the punch plays through once and returns to
        // idle by itself; nothing has to reset it.
        c->AddTransition({.from = MasterPass::kPunchState,
                          .to = "Idle",
                          .conditions = {},
                          .hasExitTime = true,
                          .exitTime = 1});
        return c;
    }();
    return controller;
}

// Builds the small card without dimming the screen behind it. It supplies both ends of the stick
// flight, the start position in the pile and the target image on the right, as well as the
// template for the flying stick.
void BuildShortPanel(MasterPass& pass, SceneObject* panels) {
    RectTransform* layer = Stretched("shortStickCollectionPanel", panels);
    RectTransform* card = Panel("card", layer->Owner(), kShortPos, kShortSize);
    SceneObject* c = card->Owner();
    TitleRibbon(c, WordIDs::MasterPassID, {620, 120}, 50);

    RectTransform* level = Pinned("tierBadge", c, {0, 0.5f}, {110, -10}, {130, 130});
    AddImage(level, "button_round_blue", false);
    pass.levelPrgressText =
        AddLabel(Stretched("levelPrgressText", level->Owner(), {8, 14}, {-8, -4}), 60);
    pass.progressFillerBar = Bar("tierProgress", "progressFillerBar", c, {20, -10}, {560, 70});
    // The name "tierProgress" also exists on the full panel's sheet. The search starts at this
    // card, so it finds the card's own trough.
    pass.progressTextInGame = AddLabel(
        Stretched("progressTextInGame", c->FindDescendant("tierProgress", true), {0, 4}, {0, -4}),
        44);
    RectTransform* dest = Pinned("destStickImage", c, {1, 0.5f}, {-110, -10}, {110, 110});
    pass.destStickImage = AddIcon(dest, "stick");
    auto* punch = dest->Owner()->AddComponent<engine::Animator>();
    // Unscaled time keeps the punch at normal speed even while game time is slowed or stopped.
    punch->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    punch->SetController(Punch());

    // The level's sticks wait under the bar's start, with how many are left to fly.
    RectTransform* pile = Pinned("stickPile", c, {0, 0}, {250, 62}, {300, 80});
    AddImage(pile, "hud_pill", false);
    RectTransform* from = Pinned("startAniPos", pile->Owner(), {0, 0.5f}, {44, 0}, {76, 76});
    AddIcon(Stretched("stick", from->Owner()), "stick");
    pass.startAniPos = from->Owner();
    Text* left = AddLabel(Stretched("totalSticksText", pile->Owner(), {90, 4}, {-16, -4}), 46);
    left->alignment = engine::TextAnchor::MiddleLeft;
    pass.totalSticksText = left;
    // Captures nothing, so it can be called long after this function has returned. The stick is 76
    // x 76, the same size as the one in the pile, so it appears to leave from there without a
    // jump.
    pass.stickTemplate.build = [](SceneObject* parent) {
        RectTransform* rt = Widget("flyingStick", parent, {0, 0}, {76, 76});
        AddIcon(rt, "stick");
        return rt->Owner();
    };

    auto* sfx = engine::CreateObject("sfxSource", layer->Owner())->AddComponent<engine::AudioSource>();
    sfx->group = "Sfxs";
    pass.sfxSource = sfx;
    pass.cardAppear = GameContent::Clip("Sfx/CardAppear");
    Hide(layer);
}

TicketAnim* BuildTicketAnim(MasterPass& pass, SceneObject* root) {
    // Beside the panels, not in them: closing the pass mid-flight must not end a fly-in whose
    // end grants the claim.
    RectTransform* rt = Widget("ticketAnimRef", root, {0, 0}, {10, 10});
    auto* anim = rt->Owner()->AddComponent<TicketAnim>();
    anim->imageTemplate.build = [](SceneObject* parent) {
        RectTransform* icon = Widget("icon", parent, {0, 0}, {96, 96});
        AddIcon(icon, "icon_golden_screw");
        return icon->Owner();
    };
    // Takes over the same text objects as the full panel's balances, so these fields must be set
    // before this function is called.
    anim->screwText = pass.screwText;
    anim->silverText = pass.silverTicketText;
    anim->blueText = pass.blueTicketText;
    anim->screwSprite = GameContent::Sprite("icon_golden_screw");
    anim->silverSprite = GameContent::Sprite("ticket_silver");
    anim->blueSprite = GameContent::Sprite("ticket_blue");
    auto* sfx = rt->Owner()->AddComponent<engine::AudioSource>();
    sfx->group = "UI";
    anim->sfx = sfx;
    // Each landing ticks the counter up with a short wooden tick.
    anim->screwClip = GameContent::Clip("Menu/SpinClick");
    // All three kinds share the one clip; a different sound for tickets only needs another clip
    // here.
    anim->silverTicket = anim->screwClip;
    anim->blueTicket = anim->screwClip;
    return anim;
}

}  // namespace

// Reads into a local value, so the caller gets either complete settings or nullopt with the file
// name put before the fault. On success the error string is left as it was.
std::optional<MasterPassContent> ParseMasterPassContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists) {
    MasterPassContent content;
    if (std::string e = Read(data, artExists, content); !e.empty()) {
        error = file + ": " + e;
        return std::nullopt;
    }
    return content;
}

std::string LoadMasterPassSettings(const std::filesystem::path& contentDir) {
    const std::filesystem::path path = contentDir / kMasterPassFile;
    std::string error;
    auto data = GameContent::ReadJson(path, error);
    if (!data) return error;
    engine::SpriteLibrary* art = engine::SpriteLibrary::Current();
    auto content = ParseMasterPassContent(*data, path.string(), error,
                                          [art](const std::string& name) {
                                              // Without a current sprite library every picture
                                              // name is accepted, so the settings can still be
                                              // loaded where no art is present.
                                              return !art || art->Has(name);
                                          });
    if (!content) return error;
    // Reached only after a full parse. A failed load returns earlier and leaves any settings kept
    // before it in place.
    KeptSettings() = std::move(*content);
    return {};
}

// Null until a load has succeeded and again after forgetting. The pointer leads into the static
// store, so it must not be held across a forget, and a later load changes what it shows.
const MasterPassContent* MasterPassSettings() {
    const std::optional<MasterPassContent>& kept = KeptSettings();
    return kept ? &*kept : nullptr;
}

void ForgetMasterPassSettings() { KeptSettings().reset(); }

// Returns the live pass if there is one, and otherwise builds it. For a live pass the content
// argument is not looked at: its rewards, rows and required level stay as they were first built.
MasterPass* BuildMasterPass(const MasterPassContent& content, MainMenuManager* menu) {
    if (MasterPass* live = MasterPass::Instance()) {
        // The menu may be a new object since the pass was built, so the reference is renewed on
        // each call.
        live->mainMenuManagerRef = menu;
        return live;
    }
    // Lives until the function returns, so every component is added and every field is set inside
    // this scope.
    engine::ConstructionScope scope;
    SceneObject* root = engine::CreateObject("MasterPass");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    canvas->sortingOrder = kCanvasOrder;
    auto* pass = root->AddComponent<MasterPass>();
    pass->_requiredLevelTounlock = content.requiredLevelTounlock;
    for (const MasterPassTierEntry& t : content.tiers) {
        MasterPassReward r;
        r.noOfSticksRequired = t.sticks;
        r.freeRewardType = t.free.rewardType;
        r.freeRewardAmount = t.free.rewardAmount;
        // Sprites are looked up by name once, here, so the pass holds the pictures themselves and
        // not their names.
        r.freeRewardIcon = GameContent::Sprite(t.free.rewardIcon);
        r.paidRewardType = t.paid.rewardType;
        r.paidRewardAmount = t.paid.rewardAmount;
        r.paidRewardIcon = GameContent::Sprite(t.paid.rewardIcon);
        pass->rewards.push_back(std::move(r));
    }
    pass->mainMenuManagerRef = menu;

    // First child: the full panel first, the short panel second.
    SceneObject* panels = Stretched("panels", root)->Owner();
    BuildFullPanel(*pass, panels, content.tiers.size());
    BuildShortPanel(*pass, panels);
    // Comes after the full panel because it copies the balance texts stored there.
    pass->ticketAnimRef = BuildTicketAnim(*pass, root);
    return pass;
}

MasterPass* BuildMasterPass(MainMenuManager* menu) {
    const MasterPassContent* content = MasterPassSettings();
    // Without kept settings the result is null, even if a pass is already live, and that pass's
    // menu reference is not renewed.
    return content ? BuildMasterPass(*content, menu) : nullptr;
}

}  // namespace game
