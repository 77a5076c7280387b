#pragma once
// A label of the start-up screens: it holds its text in every language the designers gave and
// shows the current language's (English when that language has none), following language
// changes while it is active.

#include <map>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace game {

/// A text by language code ("en", "es", ...).
using LocalisedText = std::map<std::string, std::string, std::less<>>;

class StartupText : public engine::Component {
  public:
    /// Scene data: the text in each language.
    LocalisedText byLanguage;
    /// The text widget it writes; the one on the same object when the scene leaves it unset.
    engine::Ref<engine::Text> currentText;

    /// The text for the current language.
    static std::string Pick(const LocalisedText& texts);
    void UpdateText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::ListenerId m_listener = 0;
};

}  // namespace game
