#pragma once
// A label that shows one word in the current language and follows language changes while it is
// active: it writes its text when it becomes active and at every language-change event.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/word_ids.hpp"

namespace game {

class TextInfo : public engine::Component {
  public:
    /// Scene data: the word this label shows.
    WordIDs wordID = WordIDs::OkId;
    /// The text widget it writes; when the scene leaves it unset, the one on the same object,
    /// taken in the creation step.
    engine::Ref<engine::Text> currentText;

    /// Writes the text of wordID in the current language into currentText.
    void UpdateText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::ListenerId m_listener = 0;
};

}  // namespace game
