#pragma once
/// Opening an address (a store page, a privacy policy) with the desktop's handler. This is the one
/// place where outside data — a remote value, a setting — reaches the desktop, so only plain
/// http(s) addresses are passed on; anything else is logged once and dropped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

/// Why `address` may not be opened, or an empty text when it may: it must start with `http://` or
/// `https://` (either case), name a host, hold no control characters, spaces, quotes, backslashes or
/// angle brackets, and be at most 2048 bytes long.
std::string AddressProblem(std::string_view address);

/// The engine's link to the desktop's address handler. The window backend installs a handler that
/// hands the address to the desktop as one argument (never through a shell); without one (headless
/// runs) accepted addresses are only recorded.
class AddressOpener : public EngineModule {
public:
    /// Returns true when the desktop took the address.
    using Handler = std::function<bool(const std::string& address)>;

    /// The engine's opener, added to it on first use.
    static AddressOpener& Of(Engine& engine);

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    /// Checks `address` and hands it to the handler. False when refused or the handler failed.
    bool Open(std::string_view address);
    /// Every address accepted so far, in order (what a headless run would have opened).
    const std::vector<std::string>& Opened() const { return m_opened; }

private:
    Handler m_handler;
    std::vector<std::string> m_opened;
};

/// Opens `address` through the current engine's opener.
bool OpenAddress(std::string_view address);

}  // namespace engine
