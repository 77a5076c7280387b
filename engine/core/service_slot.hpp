#pragma once
/// The place a service reachable from anywhere is found: the one installed, else a built-in
/// `Fallback` made on first use (a stand-in, an empty table, a store without a file).
///
///     ServiceSlot<AnalyticsService, StandInAnalytics>& Slot();   // one per service
///     AnalyticsService& Analytics() { return Slot().Get(); }

#include <memory>

namespace engine {

template <typename Service, typename Fallback = Service>
class ServiceSlot {
public:
    /// The installed service, or the built-in one.
    Service& Get() {
        if (m_installed != nullptr) return *m_installed;
        if (!m_fallback) m_fallback = std::make_unique<Fallback>();
        return *m_fallback;
    }
    /// Installs `service` (nullptr: back to the built-in one). The caller keeps ownership and
    /// uninstalls it before destroying it.
    void Install(Service* service) { m_installed = service; }
    Service* Installed() const { return m_installed; }

private:
    Service* m_installed = nullptr;
    std::unique_ptr<Fallback> m_fallback;
};

}  // namespace engine
