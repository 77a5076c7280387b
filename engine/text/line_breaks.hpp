#pragma once
/// Where a line of text may break, by the rules of its language (ICU's line break iterator for
/// the language's locale): between words at spaces; in Japanese and Chinese also between
/// characters, but never before closing punctuation or small kana nor after opening punctuation.
/// Japanese prefers phrase boundaries ("もう一度" stays whole) and falls back to the character
/// breaks only for a phrase longer than the line. Vietnamese and Korean break only at spaces
/// (a Vietnamese word of several syllables is glued with no-break spaces in the word tables).

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

struct LineBreaks {
    /// Byte offsets, increasing, where a new line may start (never 0 or the text's end).
    /// Breaks at spaces come after the spaces.
    std::vector<std::size_t> preferred;
    /// `preferred` plus the breaks a phrase longer than the line may use (Japanese between
    /// characters); the same as `preferred` for other languages.
    std::vector<std::size_t> allowed;
};

/// The break opportunities of one paragraph (no '\n' inside) of UTF-8 text in `language`
/// (a code of the word tables: "en", "ja", "vi"...; empty or unknown: the common rules).
LineBreaks FindLineBreaks(std::string_view utf8, std::string_view language);

}  // namespace engine
