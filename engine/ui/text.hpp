#pragma once
/// A text widget: UTF-8 text in a font and size, a colour and an alignment inside its rectangle,
/// wrapped at word boundaries to the rectangle's width when wrapping is on. Line breaks in the
/// text ('\n') always break. Measurement comes from the installed TextMeasurer.

#include <string>
#include <vector>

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
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Truncate drops the lines that do not fit the rectangle's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Multiplies the font's line height.
    float lineSpacing = 1;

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
    /// rectangle (height), canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;

  private:
    std::vector<std::string> BreakLines(float maxWidth) const;
    float LineHeight() const;
};

}  // namespace engine
