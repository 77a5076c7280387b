#include "engine/text/line_breaks.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

/// The ICU locale for a word-table code, and whether its lines break only at spaces.
struct Rules {
    std::string locale;
    bool spacesOnly = false;
};

Rules RulesFor(std::string_view language, bool phrases) {
    if (language == "ja") {
        // Strict: no break before small kana or the long-vowel mark either, as Japanese
        // typesetting does for short lines.
        return {phrases ? "ja@lb=strict;lw=phrase" : "ja@lb=strict"};
    }
    if (language == "zh") return {"zh@lb=strict"};
    // Korean breaks between syllables in ICU's default; game text keeps its words whole.
    if (language == "vi" || language == "ko") return {std::string(language), true};
    return {language.empty() ? std::string("en") : std::string(language)};
}

/// Iterators are costly to make: one per locale, cloned for each use so that threads (the
/// level checker runs parts in parallel) never share one.
std::unique_ptr<icu::BreakIterator> MakeIterator(const std::string& locale) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::BreakIterator>> made;
    std::lock_guard lock(mutex);
    auto it = made.find(locale);
    if (it == made.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> b(
            icu::BreakIterator::createLineInstance(icu::Locale(locale.c_str()), status));
        if (U_FAILURE(status)) {
            LogWarning("text: no line breaking rules for '" + locale + "' (" +
                       u_errorName(status) + "); lines break at spaces only");
            b.reset();
        }
        it = made.emplace(locale, std::move(b)).first;
    }
    return it->second ? std::unique_ptr<icu::BreakIterator>(it->second->clone()) : nullptr;
}

/// Byte offsets of the breaks ICU finds, optionally only those right after a space.
std::vector<std::size_t> Breaks(std::string_view utf8, const Rules& rules) {
    std::vector<std::size_t> out;
    std::unique_ptr<icu::BreakIterator> b = MakeIterator(rules.locale);
    if (!b) {
        for (std::size_t i = 1; i < utf8.size(); ++i) {
            if (utf8[i - 1] == ' ' && utf8[i] != ' ') out.push_back(i);
        }
        return out;
    }
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    b->setText(u);
    // ICU counts UTF-16 units; walk the UTF-8 bytes alongside.
    std::size_t byte = 0;
    int32_t unit = 0;
    for (int32_t at = b->next(); at != icu::BreakIterator::DONE && at < u.length(); at = b->next()) {
        while (unit < at && byte < utf8.size()) {
            const auto c = static_cast<unsigned char>(utf8[byte]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            byte += n;
            unit += n == 4 ? 2 : 1;
        }
        if (rules.spacesOnly && (byte == 0 || utf8[byte - 1] != ' ')) continue;
        out.push_back(byte);
    }
    return out;
}

}  // namespace

LineBreaks FindLineBreaks(std::string_view utf8, std::string_view language) {
    LineBreaks breaks;
    breaks.preferred = Breaks(utf8, RulesFor(language, true));
    breaks.allowed = language == "ja" ? Breaks(utf8, RulesFor(language, false)) : breaks.preferred;
    return breaks;
}

}  // namespace engine
