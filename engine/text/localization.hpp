#pragma once
/// Word tables per language, the current language and the language-change event.
///
/// The engine knows texts only by their id names (strings such as "PlayID"); the game turns its
/// own ids into names. A folder of word tables looks like this:
///
///     languages.json   [{"code": "en", "english": "English", "native": "English"}, ...]
///     en.json          {"PlayID": "Play", ...}    one flat object per language code
///
/// The order of languages.json is the order of language positions (0, 1, ...). The language
/// whose code is "en" is the fallback for ids missing from another language.
///
/// Everything here runs on the main thread.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"

namespace engine {

/// One entry of languages.json.
struct LanguageInfo {
    std::string code;         ///< file name without ".json", e.g. "zh"
    std::string englishName;  ///< e.g. "Chinese"
    std::string nativeName;   ///< e.g. "中文"
};

class Localization {
  public:
    /// The code of the fallback language.
    static constexpr std::string_view kFallbackCode = "en";

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    /// Reads languages.json and every language's table from `folder`. Returns an empty string on
    /// success; otherwise one line naming the file, the entry and what is wrong, and this instance
    /// keeps what it had before. On success the current language stays at its position when that
    /// position still exists, else it becomes 0. Does not raise the language-change event.
    [[nodiscard]] std::string Load(const std::filesystem::path& folder);

    /// The languages in position order (empty until a successful Load).
    const std::vector<LanguageInfo>& Languages() const { return m_languages; }
    std::size_t LanguageCount() const { return m_languages.size(); }

    /// Makes position `index` the language of every later Text() call. A position outside
    /// 0 .. LanguageCount() - 1 is ignored and returns false. Labels already on screen change only
    /// at the next Refresh(): this does not raise the language-change event.
    bool SetLanguage(int index);
    /// The position in use; 0 when nothing is loaded.
    int CurrentLanguage() const { return m_current; }
    /// The code of the language in use ("ja"); empty when nothing is loaded.
    std::string_view CurrentCode() const {
        return m_current >= 0 && static_cast<std::size_t>(m_current) < m_languages.size()
                   ? std::string_view(m_languages[static_cast<std::size_t>(m_current)].code)
                   : std::string_view();
    }

    /// The text of `idName` in the current language. Missing there: the fallback language's text;
    /// missing there too: the id name itself. Each missing (language, id) pair logs one warning.
    std::string Text(std::string_view idName);

    /// Raised by Refresh(); labels subscribe to redraw themselves.
    Event<>& OnLanguageChanged() { return m_languageChanged; }
    /// Whether anything listens to the language-change event.
    bool HasListeners() const { return m_languageChanged.HasSubscribers(); }
    /// Raises the language-change event.
    void Refresh() { m_languageChanged.Raise(); }

    /// The own text of language position `language` for `idName`, without any fallback; none when
    /// that language has no such entry or the position is out of range. Valid until the next Load.
    std::optional<std::string_view> OwnText(std::size_t language, std::string_view idName) const;
    /// The id names of language position `language`, sorted; empty for a position out of range.
    std::vector<std::string> IdNames(std::size_t language) const;

  private:
    using WordTable = std::map<std::string, std::string, std::less<>>;
    const WordTable* TableAt(std::size_t language) const;
    void WarnOnce(std::string_view languageCode, std::string_view idName,
                  const std::string& message);

    std::vector<LanguageInfo> m_languages;
    std::vector<WordTable> m_tables;  // same order as m_languages
    int m_fallback = -1;              // position of kFallbackCode, or -1
    int m_current = 0;
    std::set<std::pair<std::string, std::string>> m_warned;  // (language code, id) warned about
    Event<> m_languageChanged;
};

/// The process-wide word tables: the instance given to SetTexts(), or a default empty one when
/// none was given (every lookup then returns the id name).
Localization& Texts();
/// Installs `texts` as the process-wide instance; nullptr goes back to the default empty one.
/// The caller keeps ownership and must call SetTexts(nullptr) before destroying it.
void SetTexts(Localization* texts);

}  // namespace engine
