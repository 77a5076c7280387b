#pragma once
/// One way to give an enum's values their names: a constant table read both ways.
///
///     constexpr auto kStateNames = engine::MakeEnumNames<State>(
///         {{State::Idle, "Idle"}, {State::Busy, "Busy"}}, "Unknown");
///     static_assert(kStateNames.Covers(State::Busy));   // every value up to the last is named
///     kStateNames.Name(State::Busy);                     // "Busy"
///     kStateNames.FromName("Idle");                      // State::Idle
///
/// `fallback` is what Name() gives a value the table does not hold (a number from a file, a
/// value added to the enum but not to the table). A table listed in increasing value (a long
/// list made from an X-macro) is searched by halving.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

template <typename E, std::size_t N>
class EnumNames {
  public:
    using Entry = std::pair<E, std::string_view>;

    constexpr EnumNames(std::array<Entry, N> entries, std::string_view fallback)
        : m_entries(entries), m_fallback(fallback), m_increasing(Increasing(entries)) {}

    /// The value's name, or the fallback.
    constexpr std::string_view Name(E value) const {
        if (m_increasing) {
            const auto it = std::lower_bound(
                m_entries.begin(), m_entries.end(), value,
                [](const Entry& e, E wanted) { return Number(e.first) < Number(wanted); });
            return it != m_entries.end() && it->first == value ? it->second : m_fallback;
        }
        for (const Entry& e : m_entries)
            if (e.first == value) return e.second;
        return m_fallback;
    }
    /// The value named exactly `name`, if any.
    constexpr std::optional<E> FromName(std::string_view name) const {
        for (const Entry& e : m_entries)
            if (e.second == name) return e.first;
        return std::nullopt;
    }
    constexpr const std::array<Entry, N>& Entries() const { return m_entries; }

    /// True when every value from 0 to `last` has exactly one entry and no name repeats (for a
    /// static_assert next to the table, so a value added to the enum is not left nameless).
    constexpr bool Covers(E last) const {
        const auto count = static_cast<std::size_t>(last) + 1;
        if (count != N) return false;
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t same = 0;
            for (const Entry& e : m_entries) same += static_cast<std::size_t>(e.first) == i ? 1 : 0;
            if (same != 1) return false;
        }
        return NamesUnique();
    }

    /// True when no name appears twice.
    constexpr bool NamesUnique() const {
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t j = i + 1; j < N; ++j)
                if (m_entries[i].second == m_entries[j].second) return false;
        return true;
    }
    /// True when the values rise strictly, each once.
    constexpr bool ValuesIncrease() const { return m_increasing; }

  private:
    static constexpr long long Number(E value) { return static_cast<long long>(value); }
    static constexpr bool Increasing(const std::array<Entry, N>& entries) {
        for (std::size_t i = 1; i < N; ++i)
            if (Number(entries[i - 1].first) >= Number(entries[i].first)) return false;
        return true;
    }

    std::array<Entry, N> m_entries;
    std::string_view m_fallback;
    bool m_increasing;
};

/// Deduces the table's size from the braced list of {value, name} pairs.
template <typename E, std::size_t N>
constexpr EnumNames<E, N> MakeEnumNames(const std::pair<E, std::string_view> (&entries)[N],
                                        std::string_view fallback) {
    std::array<std::pair<E, std::string_view>, N> table{};
    for (std::size_t i = 0; i < N; ++i) table[i] = entries[i];
    return EnumNames<E, N>(table, fallback);
}

}  // namespace engine
