#pragma once
/// Owns the program's store and brings it to the disk at the moments the game relies on: when
/// the window loses focus and at a clean exit. Also serves the script driver's `pref` commands.

#include <functional>
#include <memory>
#include <string>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace engine {

class ScriptDriver;

class PrefsModule : public EngineModule {
public:
    /// Shows a message to the player (in a window: a message box).
    using PlayerNotice = std::function<void(const std::string& text)>;
    /// Real seconds between tries to write changes that a failed flush left pending.
    static constexpr double kRetrySeconds = 5.0;

    /// Installs `store` as the current store (engine::Prefs()) for the module's lifetime.
    explicit PrefsModule(std::unique_ptr<PrefsStore> store);
    ~PrefsModule() override;

    PrefsStore& Store() { return *m_store; }
    /// Where the one notice about saves that cannot be written goes; the log always has it.
    void SetPlayerNotice(PlayerNotice notice) { m_notice = std::move(notice); }

    /// Flushes now; the first failure of the run tells the player once.
    bool Flush();
    /// While a flush has failed, tries again every kRetrySeconds of real time; as often, looks
    /// whether the save file is still in place and writes it again when it is not.
    void OnInput() override;
    void OnFocusChanged(bool focused) override;
    /// The last flush; changes it cannot write are reported as lost (see UnsavedAtExit()).
    void OnShutdown() override;

private:
    std::unique_ptr<PrefsStore> m_store;
    PlayerNotice m_notice;
    bool m_playerTold = false;
    double m_lastTry = 0;
    double m_lastCheck = 0;
};

/// True when the program's last flush left changes that never reached the file: the program
/// then exits non-zero.
bool UnsavedAtExit();

/// The value under `key` as the store holds it (a number or a text), or nullopt when absent.
std::optional<nlohmann::json> PrefValueAsJson(const PrefsStore& store, std::string_view key);

/// `pref int|float|string KEY VALUE`, `pref flush`, `print pref:KEY` and `print prefs-state`.
void RegisterPrefsScriptCommands(ScriptDriver& driver);

}  // namespace engine
