/*
 * Keeps the installed measurer and a count of installations in two function-local statics. Layout
 * code asks for the measurer in use, which falls back to a fixed-ratio estimate when none is
 * installed, and compares the count to drop results worked out with an earlier one.
 */
#include "engine/ui/text_measurer.hpp"

namespace engine {
namespace {

std::shared_ptr<const TextMeasurer>& Installed() {
    static std::shared_ptr<const TextMeasurer> measurer;
    return measurer;
}

unsigned& SetCount() {
    static unsigned count = 0;
    return count;
}

}  // namespace

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes look like 10xxxxxx and are skipped, so the two bytes C3 A9 count as
        // one.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

float TextMeasurer::LineWidth(std::string_view utf8, const std::string& /*font*/,
                              float fontSize) const {
    // Half an em per character is close to the average advance of the game's rounded fonts.
    return static_cast<float>(Utf8Length(utf8)) * fontSize * 0.5f;
}

float TextMeasurer::LineHeight(const std::string& /*font*/, float fontSize) const {
    return fontSize * 1.2f;
}

const TextMeasurer& TextMeasurer::Current() {
    static const TextMeasurer estimate;
    const auto& m = Installed();
    // The reference does not own the measurer, so it should not be kept across a Set().
    return m ? *m : estimate;
}

void TextMeasurer::Set(std::shared_ptr<const TextMeasurer> measurer) {
    Installed() = std::move(measurer);
    ++SetCount();
}

unsigned TextMeasurer::Generation() {
    return SetCount();
}

}  // namespace engine
