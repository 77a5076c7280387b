/*
 * Maps any accepted spelling of a key to one canonical string, so that names can be compared
 * exactly afterwards. Single characters, function keys and the named table are tried in that
 * order.
 */
#include "engine/input/key_names.hpp"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<std::string_view, 21> kNamedKeys{
    "Escape",  "Space",    "Return", "Tab",       "Backspace",  "Delete",      "Up",
    "Down",    "Left",     "Right",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "Home",   "End",       "PageUp",     "PageDown",    "Insert"};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string NormalizeKeyName(std::string_view name) {
    if (name.empty()) return {};
    if (name.size() == 1) {
        // The character functions need a non-negative value, hence the unsigned cast.
        const auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return std::string(1, static_cast<char>(std::toupper(c)));
        if (std::isdigit(c)) return std::string(name);
        return {};
    }
    // At most two digits follow, so the number cannot overflow. No named key is this short and
    // starts with F.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return {};
            n = n * 10 + (c - '0');
        }
        // "f12" gives 1, then 12, and returns "F12"; "F13" and the zero-padded "F05" return empty.
        if (n >= 1 && n <= 12 && name[1] != '0') return "F" + std::to_string(n);
        return {};
    }
    for (std::string_view key : kNamedKeys) {
        if (EqualNoCase(name, key)) return std::string(key);
    }
    return {};
}

}  // namespace engine
