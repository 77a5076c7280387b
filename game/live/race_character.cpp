/*
 * Reads and writes a racer's saved values through keys built from its ID, and switches the figure
 * that shows its look. Nothing is cached, so every read reflects the store.
 */
#include "game/live/race_character.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/text.hpp"

namespace game {

void RaceCharacter::Awake() {
    if (playerPointer) playerPointer->SetActive(isPlayer);
}

// Property Skin with ID A1 gives the key SkinA1. Changing an ID therefore leaves the racer's saved
// values behind.
std::string RaceCharacter::Key(std::string_view property) const {
    return std::string(property) + ID;
}

// Not a plain read: it also rewrites the label, so it is not const.
int RaceCharacter::noOfCompletedLevels() {
    const int value = engine::Prefs().GetInt(Key("noOfCompletedLevels"), 0);
    if (levelsCompletedText) levelsCompletedText->text = std::to_string(value);
    return value;
}

void RaceCharacter::SetNoOfCompletedLevels(int value) {
    engine::Prefs().SetInt(Key("noOfCompletedLevels"), value);
    if (levelsCompletedText) levelsCompletedText->text = std::to_string(value);
}

int RaceCharacter::Skin() const { return engine::Prefs().GetInt(Key("Skin"), 0); }

void RaceCharacter::SetSkin(int value) { engine::Prefs().SetInt(Key("Skin"), value); }

std::string RaceCharacter::characterName() const {
    return engine::Prefs().GetString(Key("characterName"), "");
}

void RaceCharacter::SetCharacterName(std::string_view value) {
    engine::Prefs().SetString(Key("characterName"), value);
}

void RaceCharacter::ShowLook() {
    if (skinParent) ShowLookIn(skinParent->GetTransform(), Skin());
}

void ShowLookIn(engine::Transform& holder, int look) {
    const std::size_t count = holder.ChildCount();
    // With fewer than three children there is nothing between the two framing ones.
    if (count < 3) return;
    const std::size_t last = count - 2;
    // A stored look from a build with more looks would otherwise leave the racer invisible
    // without a word.
    if (look < 0 || static_cast<std::size_t>(look) + 1 > last) {
        engine::LogWarning("race look " + std::to_string(look) + " has no figure under " +
                           holder.Owner()->Name());
    }
    for (std::size_t child = 1; child <= last; ++child) {
        holder.GetChild(child)->Owner()->SetActive(look >= 0 &&
                                                   static_cast<std::size_t>(look) + 1 == child);
    }
}

}  // namespace game
