/*
 * Keeps a text widget in step with the current language through a subscription held from OnEnable
 * to OnDisable.
 */
#include "game/menu/text_info.hpp"

#include "engine/text/localization.hpp"

namespace game {

void TextInfo::Awake() {
    if (!currentText) currentText = GetComponent<engine::Text>();
}

void TextInfo::OnEnable() {
    // Zero means not subscribed, so a repeated enable adds no second listener.
    if (m_listener == 0) {
        m_listener = engine::Texts().OnLanguageChanged().Subscribe([this] { UpdateText(); });
    }
    // Catches up with a language change made while the label was disabled.
    UpdateText();
}

void TextInfo::OnDisable() {
    if (m_listener != 0) engine::Texts().OnLanguageChanged().Unsubscribe(m_listener);
    m_listener = 0;
}

void TextInfo::UpdateText() {
    engine::Text* text = currentText.Get();
    if (!text) return;
    text->text = engine::Texts().Text(WordIdName(wordID));
}

}  // namespace game
