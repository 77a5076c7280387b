#pragma once
/// Measures how well every text a player can see stands out from what is right behind it, on the
/// frame the game draws: the contrast ratio (the web's accessibility formula, 1 to 21) between the
/// colour of each text's strokes and the pixels just outside them.
///
/// Three pictures of the current scene are drawn in software: as it is, and with every text
/// drawn plain black and plain white (no rim). The pixels that change fully between the last
/// two are the strokes of the texts; the ring of pixels two steps outside them is what the eye
/// reads the strokes against. A text's ratio is the one that four fifths of its ring reach
/// against its strokes' median colour. Texts covered by something that catches the pointer
/// (a dimmed layer of a panel above), faded below half, or without a stroke on screen are left
/// out.

#include <string>
#include <vector>

namespace engine {

class ScriptDriver;

struct TextContrast {
    /// The text's object path, names joined by '/'.
    std::string path;
    std::string text;
    float ratio = 0;
    /// 4.5, or 3 for large text.
    float needed = 4.5f;
    bool Passes() const { return ratio >= needed; }
};

/// Every visible text of the current engine's scene as it is now (runs no frame), drawn at the
/// screen's size.
std::vector<TextContrast> MeasureTextContrast();

/// Adds `print text-contrast` (the texts below their ratio, as [{"path", "text", "ratio",
/// "needed"}]; [] when every text passes), `print text-contrast-all` (every text measured),
/// `print text-contrast-passes` (true when every text passes) and
/// `outlines on|off` (off draws every text without its rim, to show what the rim is for).
void RegisterTextContrastScriptCommands(ScriptDriver& driver);

}  // namespace engine
