/*
 * Adds the update notice and the level picker to a menu that is already built, and puts timers on
 * the lock labels of its feature buttons. Both panels are made under the menu's root and start
 * hidden, and the button listeners reach them through captured Refs. The settings panel and the
 * menu's button fields have to be in place before BuildMenuExtras runs, since the debug entry and
 * the timers attach to what they find there. The loading screen is moved behind the new pieces in
 * sibling order as the last step.
 */
#include "game/scenes/menu_extras_builder.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/menu/demo_levels.hpp"
#include "game/menu/disable_object_after_time.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/menu_audio_clips.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/setting_handler.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/update_notification.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

using namespace widgets;
using engine::Button;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

namespace {

// Reference layout, canvas units (1080 x 1920).
constexpr Vec2 kNoticeSize{900, 860};
constexpr Vec2 kNoticeButtonSize{560, 170};
constexpr Vec2 kPickerSize{960, 1500};
constexpr float kCloseSize = 140;
// Cell and gap are matched to the panel: 5 columns take 5 * 132 + 4 * 30 + 2 * 30 = 840 units,
// exactly what the 960 wide panel leaves between its side insets of 60. A sixth column, or a
// larger cell, needs a wider kPickerSize.
constexpr float kLevelCell = 132;
constexpr float kLevelGap = 30;
constexpr Vec2 kDebugButtonSize{380, 110};
/// Text on the panels' cream face.
constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};

// Returns the button without a listener, because its two callers need different actions: one
// cancels the update, the other closes the picker's layer.
Button* CornerClose(SceneObject* panel) {
    RectTransform* close = Pinned("closeBtn", panel, {1, 1}, {-24, -24}, {kCloseSize, kCloseSize});
    Button* button = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {84, 84}), "icon_close");
    return button;
}

// The component sits on the holder while the hidden part is the layer below it, so the component's
// object stays active while the notice is out of sight. `updatePanel` is its handle to that layer.
void BuildUpdateNotice(SceneObject* root, const UpdateNoticeContent& content) {
    RectTransform* holder = Stretched("UpdateNotification", root);
    auto* notice = holder->Owner()->AddComponent<UpdateNotification>();
    notice->currentVersion = content.currentVersion;
    notice->storePageAddress = content.storePageAddress;
    notice->packageIdentifier = content.packageIdentifier;

    RectTransform* layer = DimmedLayer("updatePanel", holder->Owner());
    notice->updatePanel = layer->Owner();
    RectTransform* panel = Panel("panel", layer->Owner(), {0, 0}, kNoticeSize);
    TitleRibbon(panel->Owner(), WordIDs::UpdateID);
    AddIcon(Widget("mascot", panel->Owner(), {0, 170}, {220, 320}), "mascot_gold");
    Text* message =
        AddWord(Widget("message", panel->Owner(), {0, -60}, {760, 170}), WordIDs::NewVersionID, 56,
                kInk);
    message->lineSpacing = 0.95f;

    RectTransform* update =
        Pinned("updateBtn", panel->Owner(), {0.5f, 0}, {0, 140}, kNoticeButtonSize);
    // Both listeners copy this Ref and test it at each press, so neither calls into a component
    // that is gone.
    const engine::Ref<UpdateNotification> self(notice);
    MakeButton(update, "button_green")->onClick.AddSceneListener([self] {
        if (self) self->UpdateNow();
    });
    AddWord(Stretched("label", update->Owner(), {40, 30}, {-40, -14}), WordIDs::UpdateID, 70);
    CornerClose(panel->Owner())->onClick.AddSceneListener([self] {
        if (self) self->CancelUpdate();
    });
    Hide(layer);
}

/// One level button: an orange face whose first child holds the number.
SceneObject* LevelButton(SceneObject* parent) {
    RectTransform* rt = engine::CreateUiObject("level", parent);
    rt->sizeDelta = {kLevelCell, kLevelCell};
    MakeButton(rt, "button_orange");
    AddLabel(Stretched("label", rt->Owner(), {8, 16}, {-8, -4}), 64);
    return rt->Owner();
}

// Unlike the notice, the picker component lives on the same layer that is hidden and shown.
// Searches for it must therefore include inactive objects, as OpenLevelPicker does.
DemoLevels* BuildLevelPicker(MainMenuManager& menu, SceneObject* root,
                             const LevelPickerContent& content) {
    RectTransform* layer = DimmedLayer("DemoLevels", root);
    auto* picker = layer->Owner()->AddComponent<DemoLevels>();
    picker->totalLevels = content.totalLevels;
    // The picker receives the function that makes a button, not a finished button. No level
    // buttons are made here, just the count, the template and the parent they go under.
    picker->buttonTemplate = engine::Prefab{LevelButton};
    picker->menu = &menu;
    picker->panel = layer->Owner();

    RectTransform* panel = Panel("panel", layer->Owner(), {0, 0}, kPickerSize);
    TitleRibbon(panel->Owner(), WordIDs::LevelID);
    CornerClose(panel->Owner())->onClick.AddSceneListener(
        [o = engine::Ref<SceneObject>(layer->Owner())] {
            if (SoundManager* s = SoundManager::Instance()) s->PlayMenuBtn(MenuAudioClips::BackBtn);
            PanelPop::Close(o.Get());
        });

    // The grid scrolls inside the panel's inset; as many rows as the levels need.
    RectTransform* scroll = Stretched("levelScroll", panel->Owner(), {60, 70}, {-60, -190});
    AddImage(scroll, "panel_inset");
    auto* scrollRect = scroll->Owner()->AddComponent<engine::ScrollRect>();
    scrollRect->horizontal = false;
    RectTransform* grid = engine::CreateUiObject("content", scroll->Owner());
    // Anchored along the top edge with the pivot at the top and no extra width, the grid is as
    // wide as the scroll view and grows downwards from its upper edge.
    grid->SetAnchors({0, 1}, {1, 1});
    grid->pivot = {0.5f, 1};
    grid->sizeDelta = {0, 0};
    grid->SetAnchoredPosition({0, 0});
    auto* layout = grid->Owner()->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {kLevelCell, kLevelCell};
    layout->spacing = {kLevelGap, kLevelGap};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = content.columns;
    layout->padding = {kLevelGap, kLevelGap, kLevelGap, kLevelGap};
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // The height follows the rows: 20 levels in 5 columns make 4 rows, 4 * 132 + 3 * 30 + 2 * 30 =
    // 678 units. Without it the grid would keep the height of 0 set above and the scroll view
    // would have no extent to scroll.
    grid->Owner()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scrollRect->content = grid;
    picker->content = grid->Owner();
    Hide(layer);
    return picker;
}

/// The settings panel's Debug button, under the language button, opening the picker.
void AddDebugEntry(SceneObject* root, DemoLevels& picker) {
    // The search includes inactive objects, since the settings panel may be hidden while the menu
    // is built. If the panel or its face isn't found, the menu simply gets no Debug button.
    auto* settings = root->GetComponentInChildren<SettingHandler>(true);
    SceneObject* face = settings ? settings->Owner()->FindDescendant("SettingPanel/panel", true)
                                 : nullptr;
    if (!face) return;
    RectTransform* rt = Pinned("debugBtn", face, {0.5f, 0}, {0, 76}, kDebugButtonSize);
    AddWord(Stretched("label", rt->Owner(), {24, 14}, {-24, -6}), WordIDs::DebugID, 52);
    MakeButton(rt, "button_grey")
        ->onClick.AddSceneListener([s = engine::Ref<SettingHandler>(settings),
                                    p = engine::Ref<SceneObject>(picker.Owner())] {
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->PlayMenuBtn(MenuAudioClips::Default);
            }
            // Settings are closed before the picker opens, so the two panels don't stay up
            // together.
            if (s) s->EnableSettingPanel(false);
            PanelPop::Show(p.Get(), true);
        });
}

/// A tapped lock label goes away by itself, so it does not stay over the menu.
void TimeLockLabels(MainMenuManager& menu) {
    const AllMenuButtons& b = menu.mUI.mButtons;
    for (const engine::Ref<Button>* button :
         {&b.dailyQuest, &b.skinStore, &b.Store, &b.masterPass, &b.spinner, &b.ballonRace,
          &b.dailyReward, &b.trophyLeagueBtn}) {
        if (!*button) continue;
        if (SceneObject* label = LockLabel(**button)) {
            // A label that already has a timer keeps it with its own duration, so running this
            // twice doesn't stack components.
            if (!label->GetComponent<DisableObjectAfterTime>()) {
                label->AddComponent<DisableObjectAfterTime>()->TimeToDisable = kLockLabelSeconds;
            }
        }
    }
}

}  // namespace

void BuildMenuExtras(MainMenuManager& menu, const MenuExtrasContent& content) {
    engine::ConstructionScope scope;
    SceneObject* root = menu.Owner();
    BuildUpdateNotice(root, content.updateNotice);
    DemoLevels* picker = BuildLevelPicker(menu, root, content.levelPicker);
    if (content.levelPicker.debugEntry) AddDebugEntry(root, *picker);
    TimeLockLabels(menu);

    // Under the loading screen, which must cover everything once Play is pressed.
    if (SceneObject* loading = menu.mUI.mExtras.loadingScreen.Get()) {
        loading->GetTransform().SetAsLastSibling();
    }
}

// Activates the layer directly, without the PanelPop call the Debug button uses. The picker exists
// even when `debugEntry` is off, so this works with the button left out.
bool OpenLevelPicker(MainMenuManager& menu) {
    auto* picker = menu.Owner()->GetComponentInChildren<DemoLevels>(true);
    if (!picker) return false;
    picker->Owner()->SetActive(true);
    return true;
}

}  // namespace game
