/*
 * Checks an address, records it and passes it to an installed handler. OpenAddress needs a current
 * engine and finds that engine's opener, whose Open refuses whatever AddressProblem gives a reason
 * for. The list of opened addresses therefore holds accepted ones only, including those the
 * handler then failed on.
 */
#include "engine/device/address_opener.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr std::size_t kMaxAddressLength = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool Forbidden(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == ' ' || c == '"' || c == '\'' || c == '`' || c == '\\' ||
           c == '<' || c == '>';
}

// The log line shows the refused address without its control characters, so a crafted value
// cannot forge log lines.
std::string Printable(std::string_view address) {
    // At most 200 bytes of the address are shown, and a newline comes out as the four characters
    // \x0a.
    std::string out;
    for (unsigned char c : address.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (address.size() > 200) out += "...";
    return out;
}

}  // namespace

std::string AddressProblem(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kMaxAddressLength) return "the address is longer than 2048 bytes";
    std::size_t hostStart = 0;
    if (StartsWithNoCase(address, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        hostStart = 7;
    } else {
        return "only http and https addresses are opened";
    }
    if (std::any_of(address.begin(), address.end(),
                    [](char c) { return Forbidden(static_cast<unsigned char>(c)); })) {
        return "the address holds a control character, a space, a quote, a backslash or an angle "
               "bracket";
    }
    const std::string_view rest = address.substr(hostStart);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return "the address names no host";
    return {};
}

AddressOpener& AddressOpener::Of(Engine& engine) {
    if (AddressOpener* opener = engine.GetModule<AddressOpener>()) return *opener;
    return engine.AddModule(std::make_unique<AddressOpener>());
}

bool AddressOpener::Open(std::string_view address) {
    if (const std::string problem = AddressProblem(address); !problem.empty()) {
        LogWarning("Not opening address \"" + Printable(address) + "\": " + problem);
        return false;
    }
    // Recorded before the handler runs, so an address stays listed even when the handler returns
    // false.
    m_opened.emplace_back(address);
    if (!m_handler) return true;
    if (!m_handler(m_opened.back())) {
        // Printed without Printable: AddressProblem has already refused control characters.
        LogWarning("The desktop could not open " + m_opened.back());
        return false;
    }
    return true;
}

bool OpenAddress(std::string_view address) {
    if (!Engine::HasCurrent()) {
        LogWarning("No engine to open an address with");
        return false;
    }
    return AddressOpener::Of(Engine::Current()).Open(address);
}

}  // namespace engine
