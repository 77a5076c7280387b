/*
 * Writes the localized level word and the next level's number into a text. Enabling subscribes to
 * language changes and refreshes at once; disabling unsubscribes, since the listener captures this
 * object.
 */
#include "game/menu/next_level_label.hpp"

#include <string>

#include "engine/text/localization.hpp"
#include "game/menu/word_ids.hpp"
#include "game/profile/game_manager.hpp"

namespace game {

void NextLevelLabel::Awake() {
    if (!currentText) currentText = GetComponent<engine::Text>();
}

void NextLevelLabel::OnEnable() {
    // Zero means not subscribed, so a repeated enable adds no second listener.
    if (m_listener == 0) {
        m_listener = engine::Texts().OnLanguageChanged().Subscribe([this] { UpdateText(); });
    }
    UpdateText();
}

void NextLevelLabel::OnDisable() {
    if (m_listener != 0) engine::Texts().OnLanguageChanged().Unsubscribe(m_listener);
    m_listener = 0;
}

void NextLevelLabel::UpdateText() {
    engine::Text* text = currentText.Get();
    if (!text) return;
    // The counter is zero-based: a fresh profile plays level 1.
    text->text = engine::Texts().Text(WordIdName(WordIDs::LevelID)) + " " +
                 std::to_string(GameManager::NormalLevelNumber() + 1);
}

}  // namespace game
