/*
 * Measures text with the shared font chain at one fixed size, kMeasureSize, and scales the result
 * to the size asked for, so one cached width serves every font size. Without usable fonts it falls
 * back to the base class's estimates.
 */
#include "engine/backend/sdl/sdl_text_measurer.hpp"

#include <SDL_ttf.h>

#include <memory>

#include "engine/backend/sdl/font_chain.hpp"

namespace engine {
namespace {
constexpr std::size_t kMaxCachedWidths = 20000;
}  // namespace

float SdlTextMeasurer::LineWidth(std::string_view utf8, const std::string& font,
                                 float fontSize) const {
    FontChain& chain = FontChain::Shared();
    if (!chain.Available()) return TextMeasurer::LineWidth(utf8, font, fontSize);
    const bool bold = FontChain::IsBoldName(font);
    // Bold and regular widths differ, so the weight is part of the key.
    std::string key(bold ? "b|" : "r|");
    key += utf8;
    auto it = m_widths.find(key);
    if (it == m_widths.end()) {
        // Word wrapping asks for many prefixes of the same text; a full cache starts over
        // rather than tracking age per entry.
        if (m_widths.size() > kMaxCachedWidths) m_widths.clear();
        const float w = static_cast<float>(chain.LineWidth(utf8, bold, kMeasureSize));
        it = m_widths.emplace(std::move(key), w).first;
    }
    // Half of kMeasureSize gives half the cached width.
    return it->second * fontSize / kMeasureSize;
}

float SdlTextMeasurer::LineHeight(const std::string& font, float fontSize) const {
    FontChain& chain = FontChain::Shared();
    TTF_Font* f =
        chain.Available() ? chain.Font(FontChain::IsBoldName(font), 0, kMeasureSize) : nullptr;
    // The chain may be available and still give no font for this weight.
    if (!f) return TextMeasurer::LineHeight(font, fontSize);
    return static_cast<float>(TTF_FontLineSkip(f)) * fontSize / kMeasureSize;
}

void SdlTextMeasurer::Install() {
    TextMeasurer::Set(std::make_shared<SdlTextMeasurer>());
}

}  // namespace engine
