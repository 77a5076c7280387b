/*
 * Creates named UI objects under a parent and puts the components on them that the screens are
 * made of. A caller first gets a rect from one of the three placing helpers, then passes it to the
 * helpers that add a picture, label or button; panels and ribbons combine these steps. Nothing is
 * kept between calls, and most helpers return what they made for further changes.
 */
#include "game/scenes/ui_widgets.hpp"

#include "game/menu/panel_pop.hpp"
#include "game/menu/text_info.hpp"
#include "game/scenes/game_content.hpp"

namespace game::widgets {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

RectTransform* Widget(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Pinned(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    // Both anchors are the same point, so `size` is the real size whatever the parent measures.
    rt->SetAnchors(anchor, anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Stretched(const char* name, SceneObject* parent, Vec2 offsetMin, Vec2 offsetMax) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    // Insets from the right and top are negative: {30, 20} with {-30, -10} leaves 30 free at each
    // side, 20 below and 10 above.
    rt->SetOffsets(offsetMin, offsetMax);
    return rt;
}

engine::Image* AddImage(RectTransform* rt, std::string_view art, bool raycast) {
    auto* image = rt->Owner()->AddComponent<engine::Image>();
    image->sprite = GameContent::Sprite(art);
    // The sprite is tested first because it can be null; the picture then keeps its default type.
    if (image->sprite && image->sprite->IsSliced()) image->type = engine::ImageType::Sliced;
    image->raycastTarget = raycast;
    return image;
}

engine::Image* AddIcon(RectTransform* rt, std::string_view art) {
    engine::Image* image = AddImage(rt, art, false);
    image->preserveAspect = true;
    return image;
}

RectTransform* DimmedLayer(const char* name, SceneObject* parent, engine::Color dim) {
    RectTransform* rt = Stretched(name, parent);
    // Without a sprite the layer is a plain area of the dim colour.
    rt->Owner()->AddComponent<engine::Image>()->color = dim;
    return rt;
}

engine::Text* AddLabel(RectTransform* rt, float fontSize, engine::Color colour,
                       engine::TextAnchor alignment) {
    auto* text = rt->Owner()->AddComponent<engine::Text>();
    text->font = "Bold";
    text->fontSize = fontSize;
    text->color = colour;
    text->alignment = alignment;
    // Lets a press on the words reach the button or list beneath.
    text->raycastTarget = false;
    return text;
}

engine::Text* AddWord(RectTransform* rt, WordIDs word, float fontSize, engine::Color colour) {
    engine::Text* text = AddLabel(rt, fontSize, colour);
    auto* info = rt->Owner()->AddComponent<TextInfo>();
    info->wordID = word;
    // TextInfo needs the label as well as the word, so that it can write the text into it.
    info->currentText = text;
    return text;
}

engine::Button* MakeButton(RectTransform* rt, std::string_view face) {
    // The face keeps its default of taking presses, which the button depends on.
    engine::Image* image = AddImage(rt, face);
    auto* button = rt->Owner()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    return button;
}

RectTransform* Panel(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = Widget(name, parent, pos, size);
    AddImage(rt, "panel");
    // Every panel pops open when shown, and closes with a pop through PanelPop::Close.
    rt->Owner()->AddComponent<PanelPop>();
    return rt;
}

void TitleRibbon(SceneObject* panel, WordIDs word, Vec2 size, float fontSize) {
    RectTransform* ribbon = Pinned("titleRibbon", panel, {0.5f, 1}, {0, -10}, size);
    AddImage(ribbon, "panel_ribbon", false);
    // A title stays on one line; a long translation shrinks to the ribbon instead.
    AddWord(Stretched("title", ribbon->Owner(), {90, 24}, {-90, -10}), word, fontSize)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
}

}  // namespace game::widgets
