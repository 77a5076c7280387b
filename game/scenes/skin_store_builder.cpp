#include "game/scenes/skin_store_builder.hpp"

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/ui_widgets.hpp"
#include "game/store/skin.hpp"
#include "game/store/skin_manager.hpp"
#include "game/store/skin_store_controller.hpp"

namespace game {

using namespace widgets;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using Store::SkinManager;
using Store::SkinStoreController;

namespace {

// Reference layout, canvas units (1080 x 1920), from the sheet's centre.
constexpr Vec2 kSheetSize{980, 1580};
constexpr Vec2 kSheetPos{0, -30};
constexpr float kTabY = 545;
constexpr Vec2 kTabSize{200, 150};
constexpr float kTabSpacing = 222;
/// The page area under the tabs.
constexpr float kViewTop = 445;
constexpr float kViewBottom = -740;
constexpr float kViewWidth = 880;
constexpr int kColumns = 4;
constexpr float kGap = 16;
constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};

struct PageLayout {
    SkinManager::StoreType type;
    const char* view;
    const char* page;
    /// An entry's card; its picture keeps the art's proportions inside it.
    Vec2 tile;
    /// The picture's inset inside the card.
    float inset;
};

/// One tab: a button whose two looks are its children, the selected look drawn over the
/// unselected one, and the kind's picture on top.
Ref<engine::Button> TabButton(const char* name, SceneObject* parent, float x, const char* icon,
                              Ref<SceneObject>& selected, Ref<SceneObject>& unselected) {
    RectTransform* rt = Widget(name, parent, {x, kTabY}, kTabSize);
    auto* hit = rt->Owner()->AddComponent<engine::Image>();
    hit->color = {1, 1, 1, 0};
    auto* button = rt->Owner()->AddComponent<engine::Button>();
    const std::string base = name;
    RectTransform* off = Stretched((base + "Unselected").c_str(), rt->Owner());
    AddImage(off, "button_blue", false);
    RectTransform* on = Stretched((base + "Selected").c_str(), rt->Owner());
    AddImage(on, "button_orange", false);
    AddIcon(Widget("icon", rt->Owner(), {0, 8}, {110, 110}), icon);
    unselected = off->Owner();
    selected = on->Owner();
    return button;
}

/// One entry: the card, the picture, the in-use rim and tick over it, and the new badge.
Store::Skin* Entry(SceneObject* page, int number, Vec2 pos, const PageLayout& layout,
                   const SkinEntryContent& content) {
    const std::string name = "Skin" + std::to_string(number);
    RectTransform* rt = Pinned(name.c_str(), page, {0, 1}, pos, layout.tile);
    MakeButton(rt, "skin_tile");
    auto* skin = rt->Owner()->AddComponent<Store::Skin>();

    const float in = layout.inset;
    RectTransform* picture = Stretched("skinImage", rt->Owner(), {in, in}, {-in, -in});
    skin->skinImage = AddIcon(picture, content.picture);
    skin->skinUnlockSprite = GameContent::Sprite(content.picture);
    skin->skinLockSprite =
        content.lockedPicture.empty() ? nullptr : GameContent::Sprite(content.lockedPicture);

    // The in-use rim and tick go over the picture, so a full-card picture cannot hide them.
    RectTransform* inUse = Stretched("selectedImage", rt->Owner());
    skin->selectedImage = AddImage(inUse, "skin_tile_in_use", false);
    AddIcon(Pinned("tick", inUse->Owner(), {1, 0}, {-26, 26}, {68, 68}), "skin_in_use_mark");
    Hide(inUse);

    RectTransform* badge = Pinned("unlock", rt->Owner(), {1, 1}, {-22, -22}, {80, 80});
    AddIcon(badge, "badge_new");
    Hide(badge);
    skin->unlock = badge->Owner();

    // The entry asks its page by number, which the page gives it when it is shown.
    rt->Owner()->GetComponent<engine::Button>()->onClick.AddSceneListener(
        [s = Ref<Store::Skin>(skin)] {
            if (s && s->skinManager) s->skinManager->SelectSkin(s->skinId);
        });
    return skin;
}

/// A page's view (the sunken box) and the page itself, a grid of entries in page order.
SkinManager* Page(SceneObject* sheet, const PageLayout& layout,
                  const std::vector<SkinEntryContent>& entries, Ref<SceneObject>& view) {
    const float height = kViewTop - kViewBottom;
    RectTransform* box = Widget(layout.view, sheet, {0, (kViewTop + kViewBottom) / 2},
                                {kViewWidth + 2 * 30, height});
    AddImage(box, "panel_inset", false);
    view = box->Owner();

    const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
    const Vec2 grid{kColumns * layout.tile.x + (kColumns - 1) * kGap,
                    static_cast<float>(rows) * layout.tile.y + static_cast<float>(rows - 1) * kGap};
    // The grid hangs from the top of its box.
    RectTransform* rt = Pinned(layout.page, box->Owner(), {0.5f, 1}, {0, -40 - grid.y / 2}, grid);
    // Built inactive, so the page's showing steps first run when the player sees it.
    auto* page = rt->Owner()->AddComponent<SkinManager>();
    page->storeType = layout.type;
    page->characterKey = "ch";
    page->boardKey = "bo";
    page->nutKey = "nu";
    page->bgKey = "bg";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const Vec2 pos{layout.tile.x / 2 + static_cast<float>(col) * (layout.tile.x + kGap),
                       -layout.tile.y / 2 - static_cast<float>(row) * (layout.tile.y + kGap)};
        Entry(rt->Owner(), static_cast<int>(i) + 1, pos, layout, entries[i]);
    }
    return page;
}

/// The screw page's lock message: the locked figure, the hint and an OK button that closes it.
void LockMessage(SkinManager& page, SceneObject* window) {
    RectTransform* layer = DimmedLayer("characterLockPanel", window);
    RectTransform* card = Panel("panel", layer->Owner(), {0, 0}, {820, 900});
    RectTransform* picture = Widget("characterImage", card->Owner(), {0, 130}, {360, 460});
    page.characterImage = AddIcon(picture, "mascot_silver_locked");
    engine::Text* text =
        AddLabel(Widget("characterLockText", card->Owner(), {0, -190}, {700, 150}), 56, kInk);
    text->text = "";
    page.characterLockText = text;
    RectTransform* ok = Widget("characterLockClose", card->Owner(), {0, -345}, {360, 130});
    MakeButton(ok, "button_green")
        ->onClick.AddSceneListener([o = Ref<SceneObject>(layer->Owner())] {
            PanelPop::Close(o.Get());
        });
    AddWord(Stretched("label", ok->Owner(), {20, 16}, {-20, -10}), WordIDs::OkId, 60);
    Hide(layer);
    page.characterLockPanel = layer->Owner();
}

}  // namespace

SceneObject* BuildSkinStore(MainMenuManager& menu, SceneObject* parent, const SkinContent& skins) {
    if (skins.characters.empty() || skins.boards.empty() || skins.nuts.empty() ||
        skins.backgrounds.empty()) {
        // The content check at start names the fault; a menu without a store still plays.
        engine::LogWarning("skin store not built: a page has no entries");
        return nullptr;
    }
    RectTransform* root = Stretched("SkinStoreController", parent);
    auto* store = root->Owner()->AddComponent<SkinStoreController>();
    // The window is the controller's first child: closing hides it, the controller stays.
    RectTransform* window = DimmedLayer("skinStoreWindow", root->Owner());
    RectTransform* sheet = Panel("sheet", window->Owner(), kSheetPos, kSheetSize);
    SceneObject* s = sheet->Owner();
    TitleRibbon(s, WordIDs::SkinsID);
    RectTransform* close = Pinned("CloseSkinStore", s, {1, 1}, {-20, -20}, {130, 130});
    const Ref<SkinStoreController> self(store);
    MakeButton(close, "button_round_red")->onClick.AddSceneListener([self] {
        if (self) self->CloseSkinStore();
    });
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {78, 78}), "icon_close");

    const float x0 = -1.5f * kTabSpacing;
    TabButton("SkinButton", s, x0, skins.characters.front().picture.c_str(), store->skinSelected,
              store->skinUnselected)
        ->onClick.AddSceneListener([self] {
            if (self) self->SkinButton();
        });
    TabButton("BoardButton", s, x0 + kTabSpacing, skins.boards.front().picture.c_str(),
              store->boardSelected, store->boardUnselected)
        ->onClick.AddSceneListener([self] {
            if (self) self->BoardButton();
        });
    TabButton("NutButton", s, x0 + 2 * kTabSpacing, skins.nuts.front().picture.c_str(),
              store->nutSelected, store->nutUnselected)
        ->onClick.AddSceneListener([self] {
            if (self) self->NutButton();
        });
    TabButton("BgButton", s, x0 + 3 * kTabSpacing, skins.backgrounds.front().picture.c_str(),
              store->bgSelected, store->bgUnselected)
        ->onClick.AddSceneListener([self] {
            if (self) self->BgButton();
        });

    const PageLayout layouts[] = {
        {SkinManager::StoreType::SkinStore, "skinView", "skinStoreSkinManager", {206, 270}, 14},
        {SkinManager::StoreType::BoardStore, "boardView", "boardStoreSkinManager", {206, 270}, 22},
        {SkinManager::StoreType::NutStore, "nutsView", "nutStoreSkinManager", {206, 206}, 30},
        {SkinManager::StoreType::BgStore, "bgView", "bgStoreSkinManager", {206, 340}, 18},
    };
    store->skinStoreSkinManager = Page(s, layouts[0], skins.characters, store->skinView);
    store->boardStoreSkinManager = Page(s, layouts[1], skins.boards, store->boardView);
    store->nutStoreSkinManager = Page(s, layouts[2], skins.nuts, store->nutsView);
    store->bgStoreSkinManager = Page(s, layouts[3], skins.backgrounds, store->bgView);
    LockMessage(*store->skinStoreSkinManager, window->Owner());
    // Choosing a background repaints the menu behind the store at once.
    store->bgStoreSkinManager->OnUnlockAction.AddSceneListener(
        [m = Ref<MainMenuManager>(&menu)] {
            if (m) m->UpdateBg();
        });

    // The window first opens on the screw page. Set by hand: the tab operation would run the
    // page's pass now, before the player has opened anything.
    for (const auto* view : {&store->boardView, &store->nutsView, &store->bgView}) Hide(view->Get());
    for (const auto* look : {&store->boardSelected, &store->nutSelected, &store->bgSelected,
                             &store->skinUnselected}) {
        Hide(look->Get());
    }
    Hide(window);

    if (const Ref<engine::Button>& open = menu.mUI.mButtons.skinStore) {
        open->onClick.AddSceneListener([w = Ref<SceneObject>(window->Owner())] {
            PanelPop::Show(w.Get(), true);
        });
    }
    return root->Owner();
}

}  // namespace game
