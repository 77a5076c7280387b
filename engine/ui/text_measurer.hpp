#pragma once
/// Measures text for layout. The game installs one that shapes text with the real fonts, in a
/// window and headless alike, so that layout is what a player sees; without it an estimate is
/// used, for unit tests that need no fonts (and lay out the same on every machine).

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    /// Advance width of one line of UTF-8 text, in canvas units, at `fontSize`.
    virtual float LineWidth(std::string_view utf8, const std::string& font, float fontSize) const;
    /// Distance between two baselines at `fontSize`, canvas units.
    virtual float LineHeight(const std::string& font, float fontSize) const;

    /// The measurer in use (the estimate until a backend sets one).
    static const TextMeasurer& Current();
    /// Replaces the measurer; nullptr goes back to the estimate.
    static void Set(std::shared_ptr<const TextMeasurer> measurer);
    /// Changes with every Set(), so that results worked out with one measurer are not reused
    /// with the next.
    static unsigned Generation();
};

/// Number of code points in UTF-8 text (the bytes that start one).
std::size_t Utf8Length(std::string_view utf8);

}  // namespace engine
