#pragma once
/// A text widget: UTF-8 text in a font and size, a colour and an alignment inside its rectangle,
/// wrapped at word boundaries to the rectangle's width when wrapping is on. Line breaks in the
/// text ('\n') always break. Measurement comes from the installed TextMeasurer.
///
/// Best fit (on by default): a text that does not show whole in its rectangle at its font size
/// (lines past the bottom, a word broken between letters, or with wrapping off a line past the
/// sides) is laid out at the largest smaller size that shows it whole, so a longer translation
/// shrinks instead of losing its end. Only when even the smallest size allowed does not fit do
/// the overflow modes below decide what is cut or runs over, and that is logged once as a
/// warning. Lines break where the text's language allows (see engine/text/line_breaks.hpp):
/// between Japanese or Chinese characters is an ordinary line break, between two letters of a
/// word is a cut.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/line_breaks.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
/// A dark rim around the letters, baked into the text's picture, so that light text reads on
/// any background (a light orange button as well as a dark board).
enum class TextOutline {
    /// A rim for light text (closer to white than to black), none for dark text.
    Auto,
    On,
    Off,
};
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
  public:
    /// UTF-8.
    std::string text;
    /// Font name, as the backend knows it.
    std::string font = "Default";
    /// Size in canvas units.
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap breaks lines at the rectangle's width; Overflow keeps each paragraph on one line
    /// (which best fit shrinks to the width).
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Truncate drops the lines that do not fit the rectangle's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Multiplies the font's line height.
    float lineSpacing = 1;
    /// Shrink the font rather than cut the text (see above).
    bool bestFit = true;
    /// The smallest size best fit may shrink to, as a share of fontSize.
    float bestFitMinScale = 0.5f;
    TextOutline outline = TextOutline::Auto;
    /// The language whose line-break rules apply, as a word-table code ("ja"); empty follows
    /// the word tables' current language.
    std::string language;

    /// Whether the text is drawn with its rim now (Auto decides from the drawn colour).
    bool DrawsOutline() const;
    /// Off draws no text of the current engine with a rim, whatever its setting (a check that
    /// shows what the rims are for); on by default.
    static void SetOutlinesDrawn(bool drawn);
    /// The rim's width, pixels, for letters drawn `px` pixels tall.
    static int OutlinePixels(int px);
    /// The rim's colour (the letters' tint does not change it much: it is nearly black).
    static constexpr Color kOutlineColor{0.16f, 0.09f, 0.05f, 1};

    /// The size the text is laid out and drawn at, canvas units: fontSize, or less when best
    /// fit had to shrink it to show it whole.
    float FittedFontSize() const;

    /// One laid-out line: its text and its left end and baseline-box bottom in the widget's
    /// local frame (canvas units).
    struct Line {
        std::string text;
        Vec2 position;
        float width = 0;
    };
    /// The text broken into lines and placed by the alignment.
    std::vector<Line> Layout() const;
    /// Width and height the whole text needs unwrapped (width) and wrapped to the current
    /// rectangle (height) at fontSize, canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;

  private:
    struct Broken {
        std::vector<std::string> lines;
        /// A word wider than the line had to be broken between letters.
        bool splitWord = false;
    };
    Broken BreakLines(float maxWidth, float size) const;
    std::string_view BreakLanguage() const;
    /// The break opportunities of paragraph number `paragraph` (its text `para`), worked out
    /// once per text and language.
    const LineBreaks& BreaksOf(std::size_t paragraph, std::string_view para) const;
    float LineHeight(float size) const;
    /// True when the text shows whole in a `width` x `height` rectangle at `size`.
    bool ShowsWhole(float size, float width, float height) const;

    /// The last best-fit answer and what it was worked out for: layout runs every frame.
    struct FitMemo {
        std::string text, font;
        float fontSize = -1, lineSpacing = 0, minScale = 0, width = -1, height = -1;
        int modes = -1;
        unsigned measurer = 0;
        std::string language;
        float fitted = 0;
    };
    mutable FitMemo m_fit;
    struct BreakMemo {
        std::string text, language;
        std::vector<std::optional<LineBreaks>> paragraphs;
    };
    mutable BreakMemo m_breaks;
};

}  // namespace engine
