#pragma once
/// Text measurement with the real fonts (the font chain), installed by the game for window and
/// headless runs so that wrapping, fitting and alignment match what is drawn. Lines are measured
/// once at a fixed size and scaled, so a width is proportional to the size; results are cached
/// by text. Needs no window: the shared font chain opens its fonts at the first measure.

#include <string>
#include <unordered_map>

#include "engine/ui/text_measurer.hpp"

namespace engine {

class SdlTextMeasurer : public TextMeasurer {
  public:
    /// Pixel size lines are measured at.
    static constexpr int kMeasureSize = 64;

    float LineWidth(std::string_view utf8, const std::string& font, float fontSize) const override;
    float LineHeight(const std::string& font, float fontSize) const override;

    /// Makes a new instance the current measurer (TextMeasurer::Set(nullptr) undoes it).
    static void Install();

  private:
    mutable std::unordered_map<std::string, float> m_widths;
};

}  // namespace engine
