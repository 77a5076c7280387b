/*
 * Builds the settings panel in code, from sprites and anchored rectangles, and hands every control
 * to a SettingHandler through its fields. The small helpers each create one UI object or add one
 * component. Two larger steps use them, one for the panel's face and one for the scrolling
 * language list laid over it. BuildSettingsPanel runs both inside a construction scope, then
 * leaves the panel hidden with the handler's own object still active. Later siblings draw over
 * earlier ones, so the order of creation is also the order of layers.
 */
#include "game/scenes/settings_panel_builder.hpp"

#include <string>
#include <string_view>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/setting_handler.hpp"
#include "game/menu/text_info.hpp"
#include "game/menu/word_table_check.hpp"

namespace game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// Reference layout, canvas units.
constexpr Vec2 kSettingsPanelSize{900, 820};
constexpr Vec2 kListPanelSize{900, 1500};
constexpr Vec2 kRibbonSize{760, 150};
constexpr float kSwitchSize = 220;
// Distance between switch centres. With 220-unit switches it leaves gaps of 60, and the three
// together span 780 of the panel's 900.
constexpr float kSwitchSpacing = 280;
constexpr float kSwitchIconSize = 130;
constexpr Vec2 kLanguageButtonSize{620, 160};
constexpr float kCloseSize = 140;
constexpr float kRowHeight = 104;
// Space above the first row, between rows and below the last one. The content height and the row
// positions both count on it.
constexpr float kRowGap = 8;
constexpr float kTitleFont = 60;
constexpr float kButtonFont = 58;
constexpr float kRowFont = 52;
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kTextColour{1, 1, 1, 1};

// Gives null when no sprite library is current, so callers must cope with a missing sprite.
engine::SpritePtr Art(std::string_view name) {
    engine::SpriteLibrary* lib = engine::SpriteLibrary::Current();
    return lib ? lib->Get(name) : nullptr;
}

// Leaves the new object's default anchors alone. A caller that changes them sets the position
// again afterwards, since a position is measured from the anchors.
RectTransform* Widget(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Fills the parent, inset by the offsets: a positive offsetMin moves the left and bottom edges in,
// a negative offsetMax the right and top ones.
RectTransform* Stretched(const char* name, SceneObject* parent, Vec2 offsetMin = {},
                         Vec2 offsetMax = {}) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsets(offsetMin, offsetMax);
    return rt;
}

// Pass raycast as false for decoration lying on a control, so that presses reach the control's own
// face.
engine::Image* AddImage(RectTransform* rt, std::string_view art, bool raycast = true) {
    auto* image = rt->Owner()->AddComponent<engine::Image>();
    image->sprite = Art(art);
    // Sliced art keeps its borders unstretched at any size. The null check covers art that was not
    // found.
    if (image->sprite && image->sprite->IsSliced()) image->type = engine::ImageType::Sliced;
    image->raycastTarget = raycast;
    return image;
}

engine::Image* Backdrop(RectTransform* rt) {
    // A dim layer that also keeps presses off whatever lies under the panel.
    auto* image = rt->Owner()->AddComponent<engine::Image>();
    image->color = kDim;
    return image;
}

// Sets no text: the caller fills it in, or AddWord attaches a TextInfo for it. It takes no
// raycasts, so a label never blocks the button or row under it.
engine::Text* AddLabel(RectTransform* rt, float fontSize) {
    auto* text = rt->Owner()->AddComponent<engine::Text>();
    text->font = "Bold";
    text->fontSize = fontSize;
    text->color = kTextColour;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

/// A label showing `word` in the current language.
void AddWord(RectTransform* rt, WordIDs word, float fontSize) {
    engine::Text* text = AddLabel(rt, fontSize);
    auto* info = rt->Owner()->AddComponent<TextInfo>();
    info->wordID = word;
    info->currentText = text;
}

/// The red ribbon over a panel's top edge with the panel's title on it.
void TitleRibbon(SceneObject* panel, WordIDs word) {
    RectTransform* ribbon = Widget("titleRibbon", panel, {0, 0}, kRibbonSize);
    ribbon->SetAnchors({0.5f, 1}, {0.5f, 1});
    ribbon->SetAnchoredPosition({0, -10});
    AddImage(ribbon, "panel_ribbon", false);
    AddWord(Stretched("title", ribbon->Owner(), {90, 24}, {-90, -10}), word, kTitleFont);
}

// Created at the parent's centre; callers wanting a corner re-anchor it. The icon takes 60% of the
// size, so a 140-unit close button gets an 84-unit icon.
engine::Button* RoundButton(const char* name, SceneObject* parent, std::string_view face,
                            std::string_view icon, float size) {
    RectTransform* rt = Widget(name, parent, {0, 0}, {size, size});
    engine::Image* image = AddImage(rt, face);
    auto* button = rt->Owner()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    AddImage(Widget("icon", rt->Owner(), {0, 0}, {size * 0.6f, size * 0.6f}), icon, false)
        ->preserveAspect = true;
    return button;
}

/// A close button on a panel's top-right corner.
engine::Button* CornerClose(const char* name, SceneObject* panel) {
    engine::Button* close = RoundButton(name, panel, "button_round_red", "icon_close", kCloseSize);
    RectTransform* rt = close->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-24, -24});
    return close;
}

/// A round switch: green face, the grey "off" overlay over it, the white glyph on top. The
/// overlay is the switch's target graphic, which the settings colour to show or hide it.
engine::Toggle* Switch(const char* name, SceneObject* parent, float x, std::string_view icon) {
    RectTransform* rt = Widget(name, parent, {x, 90}, {kSwitchSize, kSwitchSize});
    AddImage(rt, "button_round_green");
    auto* toggle = rt->Owner()->AddComponent<engine::Toggle>();
    // Created before the icon, so that the glyph stays visible over the grey.
    engine::Image* overlay =
        AddImage(Stretched("overlay", rt->Owner()), "button_round_grey", false);
    toggle->targetGraphic = overlay;
    // Sets the starting state without calling listeners.
    toggle->SetIsOnWithoutNotify(true);
    AddImage(Widget("icon", rt->Owner(), {0, 0}, {kSwitchIconSize, kSwitchIconSize}), icon, false)
        ->preserveAspect = true;
    return toggle;
}

// Fills the handler's three switches, its language button and its close button.
void BuildSettingsPanelFace(SettingHandler& handler, SceneObject* settingPanel) {
    RectTransform* panel = Widget("panel", settingPanel, {0, 40}, kSettingsPanelSize);
    AddImage(panel, "panel");
    panel->Owner()->AddComponent<PanelPop>();
    TitleRibbon(panel->Owner(), WordIDs::SettingID);

    handler.musicToggle = Switch("musicToggle", panel->Owner(), -kSwitchSpacing, "icon_music");
    handler.soundToggle = Switch("soundToggle", panel->Owner(), 0, "icon_sound");
    handler.vibrationToggle =
        Switch("vibrationToggle", panel->Owner(), kSwitchSpacing, "icon_vibrate");

    RectTransform* language =
        Widget("languageSelectionBtn", panel->Owner(), {0, -190}, kLanguageButtonSize);
    engine::Image* face = AddImage(language, "button_blue");
    auto* languageBtn = language->Owner()->AddComponent<engine::Button>();
    languageBtn->targetGraphic = face;
    AddWord(Stretched("label", language->Owner(), {40, 20}, {-40, -10}), WordIDs::LanguageID,
            kButtonFont);
    handler.languageSelectionBtn = languageBtn;

    handler.closeBtn = CornerClose("closeBtn", panel->Owner());
}

// Must run after the panel's face is built: as a later sibling, the list and its backdrop cover
// the switches and buttons.
void BuildLanguageList(SettingHandler& handler, SceneObject* settingPanel) {
    RectTransform* list = Stretched("LanguagaSelectionPanel", settingPanel);
    Backdrop(list);
    handler.LanguagaSelectionPanel = list->Owner();

    RectTransform* panel = Widget("panel", list->Owner(), {0, 0}, kListPanelSize);
    AddImage(panel, "panel");
    panel->Owner()->AddComponent<PanelPop>();
    TitleRibbon(panel->Owner(), WordIDs::LanguageID);
    handler.languageselectionClosebtn = CornerClose("languageselectionClosebtn", panel->Owner());

    // The scroll view: its inset face catches drags; the rows are clipped to it.
    RectTransform* scroll = Stretched("languageScroll", panel->Owner(), {70, 70}, {-70, -170});
    AddImage(scroll, "panel_inset");
    auto* scrollRect = scroll->Owner()->AddComponent<engine::ScrollRect>();
    scrollRect->horizontal = false;

    const auto& languages = engine::Texts().Languages();
    // The language codes decide how many rows there are and in what order. The loaded languages
    // only supply display names, matched by index.
    const std::size_t count = kLanguageCodes.size();
    RectTransform* content = engine::CreateUiObject("languageToggles", scroll->Owner());
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    // Width follows the scroll view; height is one gap plus 112 per row. The view is 1500 - 70 -
    // 170 = 1260 high, so 11 rows (1240) fit and a twelfth (1352) makes it scroll.
    content->sizeDelta = {0, kRowGap + count * (kRowHeight + kRowGap)};
    content->SetAnchoredPosition({0, 0});
    scrollRect->content = content;
    auto* group = content->Owner()->AddComponent<engine::ToggleGroup>();
    group->allowSwitchOff = false;

    // Starts empty so that a toggle's index equals its language's position in the code table.
    handler.languageToggles.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string code(kLanguageCodes[i]);
        RectTransform* row = engine::CreateUiObject(code, content->Owner());
        row->SetAnchors({0, 1}, {1, 1});
        row->pivot = {0.5f, 1};
        // Stretched across the content but 48 narrower, which leaves 24 on each side.
        row->sizeDelta = {-48, kRowHeight};
        // Measured down from the content's top edge: row 0 sits at -8, row 1 at -120, row 2 at
        // -232.
        row->SetAnchoredPosition({0, -(kRowGap + i * (kRowHeight + kRowGap))});
        engine::Image* face = AddImage(row, "button_orange");
        auto* toggle = row->Owner()->AddComponent<engine::Toggle>();
        toggle->targetGraphic = face;
        // The chosen row turns green.
        toggle->graphic = AddImage(Stretched("checkmark", row->Owner()), "button_green", false);
        engine::Text* name =
            AddLabel(Stretched("label", row->Owner(), {30, 12}, {-30, -6}), kRowFont);
        // Each language is shown by its own native name, so the label has no TextInfo. A code with
        // no loaded language shows the code itself.
        name->text = i < languages.size() ? languages[i].nativeName : code;
        // English until the settings apply the stored position.
        toggle->SetIsOnWithoutNotify(i == 0);
        // Joins the group with its state already set, so the finished group has just the first row
        // on.
        toggle->SetGroup(group);
        handler.languageToggles.push_back(toggle);
    }
    // Hidden separately from the settings panel, so showing that panel does not bring up the list
    // with it.
    list->Owner()->SetActive(false);
}

}  // namespace

// Pass an existing button as openButton to have it used as it is; pass null to get a new one in
// the parent's top-right corner. Returns the handler with its controls assigned.
SettingHandler* BuildSettingsPanel(SceneObject* canvasParent, engine::Button* openButton) {
    // Holds back the creation steps until the scope ends, so the handler's fields are filled
    // before its own step runs.
    engine::ConstructionScope scope;
    // The settings button comes first, so that the open panel's backdrop covers it.
    engine::Button* open = openButton;
    if (!open) {
        open = RoundButton("settingBtn", canvasParent, "button_round_blue", "icon_settings", 150);
        RectTransform* openRect = open->GetComponent<RectTransform>();
        openRect->SetAnchors({1, 1}, {1, 1});
        openRect->SetAnchoredPosition({-110, -110});
    }

    RectTransform* root = Stretched("SettingHandler", canvasParent);
    auto* handler = root->Owner()->AddComponent<SettingHandler>();
    handler->gameMixer = &engine::Audio();
    handler->bgDefaultValue = kSettingsMusicDb;
    handler->sfxDeafultValue = kSettingsEffectsDb;
    handler->UiDefaultValue = kSettingsUiDb;
    handler->settingBtn = open;

    // The settings panel must stay the handler's first child.
    RectTransform* settingPanel = Stretched("SettingPanel", root->Owner());
    Backdrop(settingPanel);
    BuildSettingsPanelFace(*handler, settingPanel->Owner());
    BuildLanguageList(*handler, settingPanel->Owner());
    settingPanel->Owner()->SetActive(false);
    return handler;
}

}  // namespace game
