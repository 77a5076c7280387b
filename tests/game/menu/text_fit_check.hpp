#pragma once
// Checks that every text a player sees shows whole in its widget: no line dropped, no word cut in
// two, every line inside the widget, and big enough to read in the window the test set up. Texts
// are checked as each step of a test shows them, and at the end every text the scene holds must
// have been seen by some step, so a panel added later cannot slip past unchecked.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/text/line_breaks.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_measurer.hpp"

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#endif

namespace menu_test {

/// The smallest text height, in window pixels, that still reads on a phone-sized window.
inline constexpr float kMinTextPixels = 24;

/// True when a line of `text` may end at byte `end` (no space there) by the line-break rules of
/// `language`.
inline bool MayBreakAt(const std::string& text, std::size_t end, std::string_view language) {
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    const std::size_t to = std::min(text.find('\n', end), text.size());
    const engine::LineBreaks breaks =
        engine::FindLineBreaks(std::string_view(text).substr(from, to - from), language);
    return std::find(breaks.allowed.begin(), breaks.allowed.end(), end - from) !=
           breaks.allowed.end();
}

/// Empty when `lines` show all of `text` in order, broken only at spaces, line breaks or where
/// the language allows (between Chinese or Japanese characters, after a hyphen); else what went
/// missing.
inline std::string WhatIsCut(const std::string& text, const std::vector<std::string>& lines,
                             std::string_view language = {}) {
    std::size_t at = 0;
    auto skipSpaces = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        skipSpaces();
        if (text.compare(at, line.size(), line) != 0)
            return "line " + std::to_string(i) + " '" + lines[i] + "' is not the text's next part";
        const std::size_t end = at + line.size();
        if (end < text.size() && text[end] != ' ' && text[end] != '\n' && !line.empty() &&
            !MayBreakAt(text, end, language)) {
            return "a word is broken after '" + line + "'";
        }
        at = end;
    }
    skipSpaces();
    if (at < text.size()) return "'" + text.substr(at) + "' is not shown";
    return {};
}

/// Measures with the fonts the window draws with for its lifetime, so "fits" means what a player
/// sees.
struct RealFontsScope {
    RealFontsScope() {
#ifdef PLANKFALL_HAVE_SDL
        engine::SdlTextMeasurer::Install();
#endif
    }
    ~RealFontsScope() {
        engine::TextMeasurer::Set(nullptr);
    }
    RealFontsScope(const RealFontsScope&) = delete;
    RealFontsScope& operator=(const RealFontsScope&) = delete;
};

class TextFitCheck {
  public:
    /// Checks every text shown now in the engine's scenes; `step` names what the test opened.
    void CheckShown(const engine::Engine& eng, const std::string& step) {
        for (const engine::Text* t : eng.FindObjectsOfType<engine::Text>()) Check(*t, step);
    }

    /// Every text the engine's scenes hold, shown or not, was seen by some step (in this scene
    /// or an earlier load of it).
    void ExpectEveryTextSeen(const engine::Engine& eng) const {
        for (const engine::Text* t : eng.FindObjectsOfType<engine::Text>(true)) {
            if (!Drawn(*t)) continue;
            EXPECT_TRUE(m_seen.count(Path(*t)))
                << Path(*t)
                << ": no step of this test shows this text; open its "
                   "panel in a step so its words are checked";
        }
    }

    static std::string Path(const engine::Text& t) {
        std::string path = t.Owner()->Name();
        for (const engine::SceneObject* o = t.Owner()->Parent(); o; o = o->Parent()) {
            path = o->Name() + "/" + path;
        }
        return path;
    }

  private:
    /// Only texts on a canvas reach the screen.
    static bool Drawn(const engine::Text& t) {
        return t.Owner()->GetComponentInParent<engine::Canvas>() != nullptr;
    }

    void Check(const engine::Text& t, const std::string& step) {
        if (!Drawn(t)) return;
        m_seen.insert(Path(t));
        const std::string what = step + ": '" + t.text + "' in " + Path(t);
        EXPECT_FALSE(t.text.empty()) << what;
        const float scale = t.Owner()->GetComponentInParent<engine::Canvas>()->ScaleFactor();
        const engine::Vec2 box = t.GetRectTransform()->Size();
        const auto lines = t.Layout();
        const float size = t.FittedFontSize();
        std::vector<std::string> shown;
        for (const auto& line : lines) {
            shown.push_back(line.text);
            EXPECT_LE(line.width, box.x + 0.5f) << what << ": a line is wider than its widget";
        }
        EXPECT_EQ(WhatIsCut(t.text, shown,
                            t.language.empty() ? engine::Texts().CurrentCode() : t.language),
                  "")
            << what;
        const float lineHeight =
            engine::TextMeasurer::Current().LineHeight(t.font, size) * t.lineSpacing;
        EXPECT_LE(lineHeight * static_cast<float>(lines.size()), box.y + 0.5f)
            << what << ": taller than its widget";
        // A widget with room for one line at its own size is a one-line label.
        const float ownLineHeight =
            engine::TextMeasurer::Current().LineHeight(t.font, t.fontSize) * t.lineSpacing;
        if (box.y < 2 * ownLineHeight) {
            EXPECT_EQ(lines.size(), 1u) << what;
        }
        EXPECT_GE(size * scale, kMinTextPixels) << what << ": too small to read";
    }

    /// Seen texts by path, so that a step may reload the scene.
    std::set<std::string> m_seen;
};

}  // namespace menu_test
