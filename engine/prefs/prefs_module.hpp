#pragma once
/// Owns the program's store and brings it to the disk at the moments the game relies on: when
/// the window loses focus and at a clean exit. Also serves the script driver's `pref` commands.

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace engine {

class ScriptDriver;

class PrefsModule : public EngineModule {
public:
    /// Installs `store` as the current store (engine::Prefs()) for the module's lifetime.
    explicit PrefsModule(std::unique_ptr<PrefsStore> store);
    ~PrefsModule() override;

    PrefsStore& Store() { return *m_store; }
    void OnFocusChanged(bool focused) override;
    void OnShutdown() override;

private:
    std::unique_ptr<PrefsStore> m_store;
};

/// The value under `key` as the store holds it (a number or a text), or nullopt when absent.
std::optional<nlohmann::json> PrefValueAsJson(const PrefsStore& store, std::string_view key);

/// `pref int|float|string KEY VALUE`, `pref flush` and `print pref:KEY`.
void RegisterPrefsScriptCommands(ScriptDriver& driver);

}  // namespace engine
