#pragma once
// One racer of a race panel: the player or a computer racer. Its count of completed levels, its
// look and its display name live in the store under the property's name followed by the racer's
// ID, so a race outlives the program. The looks are the children of `skinParent`: look s is
// child s + 1; the first and the last child frame the looks and are never switched.

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RaceCharacter : public engine::Component {
  public:
    // --- scene data ---------------------------------------------------------------------------
    bool isPlayer = false;
    /// Suffix of the racer's keys; unique among the racers of both kinds.
    std::string ID;
    /// Shows the count; optional.
    engine::Ref<engine::Text> levelsCompletedText;
    /// Holds the looks.
    engine::Ref<engine::SceneObject> skinParent;
    /// Shows the racer's place; optional.
    engine::Ref<engine::Image> rankImage;
    /// Shown exactly for the player.
    engine::Ref<engine::SceneObject> playerPointer;

    // --- run time -----------------------------------------------------------------------------
    /// The racer already advanced during the level in progress (not stored).
    bool isRankAssigned = false;

    /// Shows `playerPointer` for the player only.
    void Awake() override;

    /// Levels completed in the current race. Reading or writing it also shows it in
    /// `levelsCompletedText`.
    int noOfCompletedLevels();
    void SetNoOfCompletedLevels(int value);
    /// The look index.
    int Skin() const;
    void SetSkin(int value);
    /// The display name.
    std::string characterName() const;
    void SetCharacterName(std::string_view value);

    /// Shows the racer's stored look among the children of `skinParent`.
    void ShowLook();

  private:
    std::string Key(std::string_view property) const;
};

/// Shows look `look` among the children of `holder`: child look + 1 on, the other children from 1
/// to ChildCount() - 2 off; the first and last child keep their state. A look beyond the
/// children shows none of them, with a warning.
void ShowLookIn(engine::Transform& holder, int look);

}  // namespace game
