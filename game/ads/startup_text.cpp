/*
 * Picks a label's text by the current language's code, then by the fallback code, then as empty,
 * and writes it on enable and on each language change while enabled.
 */
#include "game/ads/startup_text.hpp"

#include "engine/text/localization.hpp"

namespace game {

std::string StartupText::Pick(const LocalisedText& texts) {
    engine::Localization& words = engine::Texts();
    const auto current = static_cast<std::size_t>(words.CurrentLanguage());
    if (current < words.LanguageCount()) {
        if (auto it = texts.find(words.Languages()[current].code); it != texts.end())
            return it->second;
    }
    if (auto it = texts.find(engine::Localization::kFallbackCode); it != texts.end())
        return it->second;
    return {};
}

void StartupText::Awake() {
    if (!currentText) currentText = GetComponent<engine::Text>();
}

void StartupText::OnEnable() {
    if (m_listener == 0)
        m_listener = engine::Texts().OnLanguageChanged().Subscribe([this] { UpdateText(); });
    // The language may have changed while the label was disabled and not subscribed.
    UpdateText();
}

void StartupText::OnDisable() {
    if (m_listener != 0) engine::Texts().OnLanguageChanged().Unsubscribe(m_listener);
    // Zero marks no subscription, so the next OnEnable subscribes again.
    m_listener = 0;
}

void StartupText::UpdateText() {
    if (engine::Text* text = currentText.Get()) text->text = Pick(byLanguage);
}

}  // namespace game
