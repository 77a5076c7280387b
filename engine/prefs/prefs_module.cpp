#include "engine/prefs/prefs_module.hpp"

#include <charconv>
#include <cmath>

#include "engine/automation/script_driver.hpp"
#include "engine/core/log.hpp"

namespace engine {

PrefsModule::PrefsModule(std::unique_ptr<PrefsStore> store) : m_store(std::move(store)) {
    SetPrefs(m_store.get());
}

PrefsModule::~PrefsModule() {
    // Uninstalls only its own store, as another may have been installed since. This runs before
    // m_store is destroyed, so Prefs() is not left pointing at it.
    if (&Prefs() == m_store.get()) SetPrefs(nullptr);
}

namespace {
// Kept outside the module so that it can be read after the module is gone.
bool g_unsavedAtExit = false;
}

bool UnsavedAtExit() { return g_unsavedAtExit; }

bool PrefsModule::Flush() {
    if (Engine::HasCurrent()) m_lastTry = Engine::Current().GetClock().realTime;
    if (m_store->Flush()) return true;
    // The store also returns false when an open Transaction postpones the flush or when its Open
    // failed; neither counts as a failed flush, so neither alone triggers the notice.
    if (!m_playerTold && m_store->FailedFlushes() > 0) {
        // Set before m_notice runs, so a Flush reached from inside the notice does not repeat it.
        m_playerTold = true;
        const std::string text = "Your progress could not be saved to " +
                                 m_store->FilePath().string() + " (" + m_store->LastFlushError() +
                                 "). The game keeps it and tries again; free some space or fix " +
                                 "the folder before you quit, or the latest progress is lost.";
        LogWarning(text);
        if (m_notice) m_notice(text);
    }
    return false;
}

void PrefsModule::OnInput() {
    const double now = Engine::Current().GetClock().realTime;
    if (now - m_lastTry < kRetrySeconds || now - m_lastCheck < kRetrySeconds) return;
    m_lastCheck = now;
    // A save folder removed under the running game is noticed here, not only at the next change.
    const bool retry = m_store->FailedFlushes() > 0 && m_store->HasPendingChanges();
    if (retry || !m_store->FileInPlace()) Flush();
}

void PrefsModule::OnFocusChanged(bool focused) {
    if (!focused) Flush();
}

void PrefsModule::OnShutdown() {
    // A store that failed to open returns false even with nothing pending; then nothing is lost.
    if (Flush() || !m_store->HasPendingChanges()) return;
    g_unsavedAtExit = true;
    LogError("prefs: the latest changes could not be written to " +
             m_store->FilePath().string() + " (" + m_store->LastFlushError() +
             ") and are lost");
}

// A stored int 7 answers 7 to both defaults and is taken as an int; a string answers 0 and 1, so
// the search moves on.
std::optional<nlohmann::json> PrefValueAsJson(const PrefsStore& store, std::string_view key) {
    if (!store.HasKey(key)) return std::nullopt;
    // The store answers a read of another kind with the caller's default, so two different
    // defaults tell the kind apart.
    if (store.GetInt(key, 0) == store.GetInt(key, 1)) return nlohmann::json(store.GetInt(key));
    const float a = store.GetFloat(key, 0.0f), b = store.GetFloat(key, 1.0f);
    // NaN differs from itself, so a stored NaN needs its own test.
    if (a == b || (std::isnan(a) && std::isnan(b))) {
        if (!std::isfinite(a)) return nlohmann::json(nullptr);
        return nlohmann::json(static_cast<double>(a));
    }
    return nlohmann::json(store.GetString(key));
}

void RegisterPrefsScriptCommands(ScriptDriver& driver) {
    driver.AddCommand("pref", [](const ScriptDriver::Args& a) -> std::string {
        if (a.size() == 1 && a[0] == "flush") {
            // Through the module when there is one, so a failure tells the player as play would.
            PrefsModule* module =
                Engine::HasCurrent() ? Engine::Current().GetModule<PrefsModule>() : nullptr;
            if (module && &module->Store() == &Prefs()) module->Flush();
            else Prefs().Flush();
            return {};
        }
        if (a.size() != 3) return "pref needs 'int|float|string KEY VALUE' or 'flush'";
        const std::string& kind = a[0];
        const std::string& key = a[1];
        const std::string& value = a[2];
        if (kind == "string") {
            Prefs().SetString(key, value);
        } else if (kind == "int") {
            int32_t v = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (ec != std::errc{} || p != value.data() + value.size()) {
                return "pref int: '" + value + "' is not a 32-bit whole number";
            }
            Prefs().SetInt(key, v);
        } else if (kind == "float") {
            char* end = nullptr;
            const float v = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0') return "pref float: '" + value + "' is not a number";
            // strtof turns a number too large for a float into infinity without a word.
            if (!std::isfinite(v)) {
                return "pref float: '" + value +
                       "' is not a finite 32-bit float (at most about 3.4e38 either way)";
            }
            Prefs().SetFloat(key, v);
        } else {
            return "pref: unknown kind '" + kind + "' (int, float, string or flush)";
        }
        return {};
    });
    // Whether the save keeps up: changes not on disk yet, flushes failed in a row, and whether
    // the file is still where it was opened.
    driver.AddPrintTarget("prefs-state", []() -> std::optional<nlohmann::json> {
        const PrefsStore& store = Prefs();
        return nlohmann::json{{"pending", store.HasPendingChanges()},
                              {"failedFlushes", store.FailedFlushes()},
                              {"inPlace", store.FileInPlace()}};
    });
    driver.AddPrintPrefix("pref", [](std::string_view key) -> std::optional<nlohmann::json> {
        auto v = PrefValueAsJson(Prefs(), key);
        return v ? v : std::optional<nlohmann::json>(nlohmann::json(nullptr));
    });
}

}  // namespace engine
