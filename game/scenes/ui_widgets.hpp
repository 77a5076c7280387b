#pragma once
/// Small helpers the screen builders share to put widgets together: rect transforms placed,
/// pinned or stretched in their parent, pictures from the art, labels in the current language,
/// buttons, panels with their title ribbon. Canvas units of the 1080 x 1920 reference layout.

#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/word_ids.hpp"

namespace game::widgets {

inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
/// Text on the panels' cream face.
inline constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};
inline constexpr engine::Vec2 kRibbonSize{760, 150};
inline constexpr float kTitleFont = 60;

/// Centred on its parent's centre, offset by `pos`.
engine::RectTransform* Widget(const char* name, engine::SceneObject* parent, engine::Vec2 pos,
                              engine::Vec2 size);
/// Pinned to the point `anchor` of its parent (0,0 bottom-left, 1,1 top-right).
engine::RectTransform* Pinned(const char* name, engine::SceneObject* parent, engine::Vec2 anchor,
                              engine::Vec2 pos, engine::Vec2 size);
/// Filling its parent, inset by the offsets.
engine::RectTransform* Stretched(const char* name, engine::SceneObject* parent,
                                 engine::Vec2 offsetMin = {}, engine::Vec2 offsetMax = {});
/// A picture from the art (sliced when the art says so).
engine::Image* AddImage(engine::RectTransform* rt, std::string_view art, bool raycast = true);
/// A picture that keeps its proportions and lets presses through.
engine::Image* AddIcon(engine::RectTransform* rt, std::string_view art);
/// A full-screen layer that dims what is under a panel and keeps presses off it.
engine::RectTransform* DimmedLayer(const char* name, engine::SceneObject* parent,
                                   engine::Color dim = kDim);
engine::Text* AddLabel(engine::RectTransform* rt, float fontSize, engine::Color colour = kWhite,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A label showing `word` in the current language, following language changes.
engine::Text* AddWord(engine::RectTransform* rt, WordIDs word, float fontSize,
                      engine::Color colour = kWhite);
engine::Button* MakeButton(engine::RectTransform* rt, std::string_view face);
/// A panel frame from the art.
engine::RectTransform* Panel(const char* name, engine::SceneObject* parent, engine::Vec2 pos,
                             engine::Vec2 size);
/// The red ribbon over a panel's top edge with the panel's title on it.
void TitleRibbon(engine::SceneObject* panel, WordIDs word, engine::Vec2 size = kRibbonSize,
                 float fontSize = kTitleFont);
/// One line whatever the language: a long translation or amount shrinks to the box instead of
/// wrapping.
inline engine::Text* OneLine(engine::Text* text) {
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return text;
}

/// A prize as a reward popup shows it on its panel: its picture (a golden screw until one is
/// set) over a glow, both centred `pictureY` above the panel's centre, the amount in ink on one
/// line under it, and the green Claim button named `claimName`.
struct RewardShow {
    engine::Image* picture;
    engine::Text* amount;
    engine::Button* claim;
};
RewardShow AddRewardShow(engine::SceneObject* panel, float pictureY, engine::Vec2 glowSize,
                         float amountY, engine::Vec2 amountSize, float amountFont,
                         const char* claimName, float claimY);

inline void Hide(engine::SceneObject* object) { object->SetActive(false); }
inline void Hide(engine::RectTransform* rt) { rt->Owner()->SetActive(false); }

}  // namespace game::widgets
