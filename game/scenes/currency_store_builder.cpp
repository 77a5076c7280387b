/*
 * Lays out the currency store: a sheet with fixed balances and section buttons, and below them a
 * scrolling list whose height depends on the offers in the content. Heading and Rows share one
 * running offset, top, measured downwards from the list's upper edge, and Rows returns it advanced
 * for the next part. The same offset gives the section buttons their targets, which they pass to
 * CurrencyStoreController::SnapTo. A successful exchange calls back into the menu to refresh its
 * balances.
 */
#include "game/scenes/currency_store_builder.hpp"

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/scenes/exchange_row_builder.hpp"
#include "game/scenes/ui_widgets.hpp"
#include "game/store/currency_store_controller.hpp"
#include "game/store/store_button.hpp"

namespace game {

using namespace widgets;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Positions on the sheet count from its centre, so its edges lie at x -490 and 490 and y -790 and
// 790.
constexpr Vec2 kSheetSize{980, 1580};
constexpr Vec2 kSheetPos{0, -30};
constexpr float kBalanceY = 575;
constexpr Vec2 kBalanceSize{270, 84};
// The section buttons span y 365 to 505, which leaves 20 above the scroll view and 28 below the
// balance pills, whose lower edge is at 533.
constexpr float kSectionY = 435;
constexpr Vec2 kSectionSize{450, 140};
/// The scroll view's top and bottom, from the sheet's centre.
constexpr float kScrollTop = 345;
// With the top at 345 the view is 1075 high; as insets from the sheet's edges that is 445 above
// and 60 below.
constexpr float kScrollBottom = -730;
constexpr float kHeaderHeight = 96;
constexpr float kGap = 20;
// Has to stay within the scroll view, which is 980 - 2 x 50 = 880 wide.
constexpr float kRowWidth = 820;
constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};

// No amount is set here; the label is returned for the menu to hold. Its text starts 70 units in,
// to leave room for the icon.
engine::Text* Balance(const char* pillName, const char* textName, SceneObject* parent, float x,
                      const char* icon) {
    RectTransform* pill = Widget(pillName, parent, {x, kBalanceY}, kBalanceSize);
    AddImage(pill, "hud_pill", false);
    AddIcon(Pinned("icon", pill->Owner(), {0, 0.5f}, {24, 0}, {92, 92}), icon);
    return AddLabel(Stretched(textName, pill->Owner(), {70, 4}, {-16, -4}), 54);
}

/// A section's heading inside the list: its ticket and its name.
void Heading(const char* name, SceneObject* content, float top, const char* icon, WordIDs word) {
    RectTransform* rt = engine::CreateUiObject(name, content);
    // Hung from the list's top edge by its own top, so top is a distance downwards and goes in
    // negated. The width is the list's less 40.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-40, kHeaderHeight};
    rt->SetAnchoredPosition({0, -top});
    AddIcon(Pinned("icon", rt->Owner(), {0, 0.5f}, {60, 0}, {90, 90}), icon);
    engine::Text* text = AddWord(Stretched("title", rt->Owner(), {120, 6}, {-10, -6}), word, 54);
    text->color = kInk;
    text->alignment = engine::TextAnchor::MiddleLeft;
}

/// Lists `offers` from `top` down; returns the top of whatever follows.
float Rows(const char* prefix, SceneObject* content, float top, ExchangeKind kind,
           const std::vector<TicketOffer>& offers, MainMenuManager& menu) {
    // With no offers top comes back unchanged and the section shows just its heading.
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const std::string name = prefix + std::to_string(i);
        Store::StoreButton* row = BuildExchangeRow(name, content, {0, 0}, kRowWidth, kind, offers[i]);
        auto* rt = row->GetComponent<RectTransform>();
        // Anchored anew after building, so that rows count down from the list's top as the
        // headings do.
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->pivot = {0.5f, 1};
        rt->SetAnchoredPosition({0, -top});
        // The balances the player sees change as soon as an exchange succeeds.
        const engine::Ref<MainMenuManager> ref(&menu);
        // Holds a Ref and tests it, so an exchange that succeeds after the menu is gone refreshes
        // nothing.
        auto refresh = [ref] {
            if (ref) ref->UpdateUIEconomy();
        };
        row->onExchangeBlueTicketsSuccessEvent.AddSceneListener(refresh);
        row->onExchangeSilverTicketsSuccessEvent.AddSceneListener(refresh);
        // The gap is added after the last row too, which gives the list its bottom margin.
        top += kExchangeRowHeight + kGap;
    }
    return top;
}

engine::Button* SectionButton(const char* name, SceneObject* parent, float x, const char* face,
                              WordIDs word) {
    RectTransform* rt = Widget(name, parent, {x, kSectionY}, kSectionSize);
    engine::Button* button = MakeButton(rt, face);
    // Two lines where a language needs them.
    AddWord(Stretched("label", rt->Owner(), {14, 16}, {-14, -10}), word, 48)->lineSpacing = 0.85f;
    return button;
}

}  // namespace

SceneObject* BuildCurrencyStore(MainMenuManager& menu, SceneObject* parent,
                                const MainMenuContent& content) {
    RectTransform* layer = DimmedLayer("currencyStore", parent);
    RectTransform* sheet = Panel("sheet", layer->Owner(), kSheetPos, kSheetSize);
    SceneObject* s = sheet->Owner();
    TitleRibbon(s, WordIDs::StoreID);
    RectTransform* close = Pinned("currencyStoreClose", s, {1, 1}, {-20, -20}, {130, 130});
    menu.mUI.mButtons.currencyStoreClose = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {78, 78}), "icon_close");

    AllMenuTexts& t = menu.mUI.mTexts;
    t.storeGoldScrew = Balance("storeGoldScrewPill", "storeGoldScrew", s, -320, "icon_golden_screw");
    t.storeSilverCard = Balance("storeSilverCardPill", "storeSilverCard", s, 0, "ticket_silver");
    t.storeBlueCard = Balance("storeBlueCardPill", "storeBlueCard", s, 320, "ticket_blue");

    // The list: blue exchanges, then silver ones.
    RectTransform* scroll = Stretched("storeScroll", s, {50, kSheetSize.y / 2 + kScrollBottom},
                                      {-50, kScrollTop - kSheetSize.y / 2});
    AddImage(scroll, "panel_inset");
    auto* scrollRect = scroll->Owner()->AddComponent<engine::ScrollRect>();
    scrollRect->horizontal = false;
    RectTransform* list = engine::CreateUiObject("storeContent", scroll->Owner());
    list->SetAnchors({0, 1}, {1, 1});
    list->pivot = {0.5f, 1};
    scrollRect->content = list;

    float top = kGap;
    const float blueTop = 0;
    Heading("blueHeading", list->Owner(), top, "ticket_blue", WordIDs::MagicTicketsID);
    top = Rows("blueTicketExchange", list->Owner(), top + kHeaderHeight + kGap,
               ExchangeKind::Blue, content.blueTicketExchanges, menu);
    // Backs up by the gap, so the silver heading lands 20 below the view's top just as the blue
    // one does at offset 0. With no blue offers top is 20 + 96 + 20 = 136 and silverTop is 116.
    const float silverTop = top - kGap;
    Heading("silverHeading", list->Owner(), top, "ticket_silver", WordIDs::SilverTicketsID);
    top = Rows("silverTicketExchange", list->Owner(), top + kHeaderHeight + kGap,
               ExchangeKind::Silver, content.silverTicketExchanges, menu);
    // The height is known only now that both sections are laid out.
    list->sizeDelta = {0, top};
    list->SetAnchoredPosition({0, 0});

    auto* controller =
        engine::CreateObject("CurrencyStoreController", s)->AddComponent<Store::CurrencyStoreController>();
    controller->scrollRect = scrollRect;
    controller->contentPanel = list;
    controller->scrollSnapDuration = content.scrollSnapDuration;
    // A section lower than the list can scroll stops where the list ends.
    const float viewport = kScrollTop - kScrollBottom;
    // A list 1500 high gives 1500 - 1075 = 425, so a silver section at 700 would snap to 425. A
    // list shorter than the view gives 0.
    const float furthest = std::max(0.0f, top - viewport);
    const engine::Ref<Store::CurrencyStoreController> ref(controller);
    SectionButton("blueSection", s, -232, "button_blue", WordIDs::MagicTicketsID)
        ->onClick.AddSceneListener([ref, blueTop] {
            if (ref) ref->SnapTo(blueTop);
        });
    // The target is worked out once, while building; rows added later would not shift it.
    SectionButton("silverSection", s, 232, "button_orange", WordIDs::SilverTicketsID)
        ->onClick.AddSceneListener([ref, to = std::min(silverTop, furthest)] {
            if (ref) ref->SnapTo(to);
        });
    Hide(layer);
    return layer->Owner();
}

}  // namespace game
