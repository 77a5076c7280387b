/*
 * Keeps a table of typed entries in memory and moves its values between the prefs store, the
 * remote service and the getters. Awake leads to LoadAndFetch, which overlays the stored values at
 * once and then starts a routine that works through the service calls. Each call reports into a
 * shared Answer that the routine polls. The values themselves arrive by another path: the
 * FetchCompleted notification runs ApplyRemoteConfig, which overwrites the table and writes it
 * back through Store. The getters read only the table.
 */
#include "game/ads/remote_config_manager.hpp"

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace game {
namespace {

/// The answer of one asynchronous service call, awaited by polling once a frame.
struct Answer {
    bool done = false;
    // Means something only once `done` is true; before that, false just says that no answer has
    // come.
    bool succeeded = false;
};

// The callback shares ownership of the Answer, so an answer that comes after the routine has ended
// still writes to a live object.
engine::RemoteConfigService::Done Completes(const std::shared_ptr<Answer>& answer) {
    return [answer](bool ok) {
        answer->done = true;
        answer->succeeded = ok;
    };
}

/// Waits until `answer` is in. A named local, awaited by move: GCC 12 destroys a temporary
/// that holds captures twice when it is built inside a co_await expression.
engine::WaitUntil Answered(const std::shared_ptr<Answer>& answer) {
    return engine::WaitUntil([answer] { return answer->done; });
}

/// Starts a service request; a request that throws counts as failed.
template <typename Fn>
bool Request(Fn&& fn) {
    // A call that threw may never run its callback, so callers must leave the routine on false;
    // waiting on that Answer could poll forever.
    try {
        fn();
        return true;
    } catch (...) {
        return false;
    }
}

// Key and prefs type must match what LoadStoredValues reads: the key is the identifier's name, and
// a bool travels as the integer 0 or 1. Changing either in one place only would lose the stored
// values.
void Store(const RemoteConfigVariable& v) {
    const std::string key(AD_PlaceholdersName(v.placeholderName));
    engine::PrefsStore& prefs = engine::Prefs();
    switch (v.variableType) {
        case RemoteConfigVariableType::BoolType:
            prefs.SetInt(key, RemoteConfigManager::ConvertBoolToInteger(v.boolValue));
            break;
        case RemoteConfigVariableType::IntegerType:
            prefs.SetInt(key, v.integerValue);
            break;
        case RemoteConfigVariableType::FloatType:
            prefs.SetFloat(key, v.floatValue);
            break;
        case RemoteConfigVariableType::StringType:
            prefs.SetString(key, v.stringValue);
            break;
    }
}

struct ManagerInstance {
    engine::Ref<RemoteConfigManager> instance;
};

}  // namespace

// Hands out the slot itself, not a copy, because Awake registers the manager by assigning through
// it.
engine::Ref<RemoteConfigManager>& RemoteConfigManager::Instance() {
    return engine::EngineLocal<ManagerInstance>().instance;
}

void RemoteConfigManager::Awake() {
    // The second test lets the registered manager itself pass. A duplicate returns before
    // LoadAndFetch, so it neither fetches nor adds a subscription.
    if (Instance() && Instance().Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance() = this;
    engine::Engine::Current().DontDestroyOnLoad(Owner());
    LoadAndFetch();
}

// Scans in table order, so the first entry with the identifier wins. `asked` only words the
// warning and is not compared with the entry's type: an integer lookup of a bool entry whose
// integerValue was left alone gives 0. The pointer leads into the vector and must not outlive a
// change to it.
const RemoteConfigVariable* RemoteConfigManager::Find(AD_Placeholders id,
                                                      RemoteConfigVariableType asked) const {
    for (const RemoteConfigVariable& v : remoteConfigVariables) {
        if (v.placeholderName == id) return &v;
    }
    // insert reports true only for an identifier not seen before, so a lookup repeated every frame
    // logs once, even if later lookups ask for another type.
    if (m_warnedMissing.insert(id).second) {
        engine::LogWarning("RemoteConfigManager: no entry for \"" +
                           std::string(AD_PlaceholdersName(id)) + "\" in the table; its " +
                           std::string(RemoteConfigVariableTypeName(asked)) +
                           " lookups give the default");
    }
    return nullptr;
}

bool RemoteConfigManager::GetRemoteConfigBoolValue(AD_Placeholders id) const {
    const RemoteConfigVariable* v = Find(id, RemoteConfigVariableType::BoolType);
    // A missing entry gives false, although a default-constructed entry holds true.
    return v ? v->boolValue : false;
}

std::int32_t RemoteConfigManager::GetRemoteConfigIntegerValue(AD_Placeholders id) const {
    const RemoteConfigVariable* v = Find(id, RemoteConfigVariableType::IntegerType);
    return v ? v->integerValue : 0;
}

float RemoteConfigManager::GetRemoteConfigFloatValue(AD_Placeholders id) const {
    const RemoteConfigVariable* v = Find(id, RemoteConfigVariableType::FloatType);
    return v ? v->floatValue : 0.0f;
}

std::string RemoteConfigManager::GetRemoteConfigStringValue(AD_Placeholders id) const {
    const RemoteConfigVariable* v = Find(id, RemoteConfigVariableType::StringType);
    return v ? v->stringValue : std::string();
}

engine::RoutineId RemoteConfigManager::LoadAndFetch() {
    // The stored values are in force from the call on, whether or not the routine can run.
    LoadStoredValues();
    return StartCoroutine(LoadAndFetchRoutine());
}

void RemoteConfigManager::InitializeAfterInternet() {
    // Only an applied fetch stops this; until then each call starts another run with its own
    // subscription.
    if (!isInitialized) LoadAndFetch();
}

// Each entry's present value is the fallback for its own key, so a key never stored leaves the
// entry as it was. With boolValue true and nothing stored, GetInt gets the fallback 1 and the
// entry stays true; a stored 0 turns it false.
void RemoteConfigManager::LoadStoredValues() {
    const engine::PrefsStore& prefs = engine::Prefs();
    for (RemoteConfigVariable& v : remoteConfigVariables) {
        const std::string key(AD_PlaceholdersName(v.placeholderName));
        switch (v.variableType) {
            case RemoteConfigVariableType::BoolType:
                v.boolValue =
                    ConvertIntegerToBool(prefs.GetInt(key, ConvertBoolToInteger(v.boolValue)));
                break;
            case RemoteConfigVariableType::IntegerType:
                v.integerValue = prefs.GetInt(key, v.integerValue);
                break;
            case RemoteConfigVariableType::FloatType:
                v.floatValue = prefs.GetFloat(key, v.floatValue);
                break;
            case RemoteConfigVariableType::StringType:
                v.stringValue = prefs.GetString(key, v.stringValue);
                break;
        }
    }
}

engine::Routine RemoteConfigManager::LoadAndFetchRoutine() {
    // Without a connection only initialisation and sign-in are skipped; the subscription and the
    // fetch request below still happen.
    if (engine::RemoteConfig().CheckForInternetConnection()) {
        auto init = std::make_shared<Answer>();
        if (!Request([&] { engine::RemoteConfig().InitializeServices(Completes(init)); }))
            co_return;
        engine::WaitUntil initAnswered = Answered(init);
        co_await std::move(initAnswered);
        if (!init->succeeded) co_return;
        // A later run can find the sign-in already done and then goes straight on to the fetch.
        if (!engine::RemoteConfig().IsSignedIn()) {
            auto signIn = std::make_shared<Answer>();
            if (!Request([&] { engine::RemoteConfig().SignInAnonymously(Completes(signIn)); }))
                co_return;
            engine::WaitUntil signInAnswered = Answered(signIn);
            co_await std::move(signInAnswered);
            if (!signIn->succeeded) co_return;
        }
    }

    // One more subscription per run: each completed fetch is applied once per run so far, with
    // the same result every time.
    engine::Ref<RemoteConfigManager> self(this);
    // Subscribed before the request goes out, so that a fetch completing inside FetchConfigs
    // already finds the handler.
    engine::RemoteConfig().FetchCompleted.Subscribe(engine::WhileAlive(
        self, [](RemoteConfigManager* self, const engine::ConfigResponse& response) {
            self->ApplyRemoteConfig(response);
        }));

    // This answer only tells the routine when to end; the fetched values do not pass through it.
    auto fetch = std::make_shared<Answer>();
    if (!Request([&] {
            engine::RemoteConfig().FetchConfigs(userAttributes, appAttributes, Completes(fetch));
        }))
        co_return;
    engine::WaitUntil fetchAnswered = Answered(fetch);
    co_await std::move(fetchAnswered);
    // A failed fetch leaves the stored values in force and isInitialized false, so the ad
    // managers' start-up may try again.
}

// The response is ignored; the values come from the service's current configuration, under the
// same keys as the stored ones.
void RemoteConfigManager::ApplyRemoteConfig(const engine::ConfigResponse& /*response*/) {
    isInitialized = true;
    const engine::RemoteConfigService& service = engine::RemoteConfig();
    // The fallbacks here are fixed zeros, not the entry's present value as in LoadStoredValues. An
    // integer entry holding 30 whose key the service lacks becomes 0, and since 0 is then stored,
    // the next start loads 0 as well.
    for (RemoteConfigVariable& v : remoteConfigVariables) {
        const std::string key(AD_PlaceholdersName(v.placeholderName));
        switch (v.variableType) {
            case RemoteConfigVariableType::BoolType:
                v.boolValue = service.GetBool(key, false);
                break;
            case RemoteConfigVariableType::IntegerType:
                v.integerValue = service.GetInt(key, 0);
                break;
            case RemoteConfigVariableType::FloatType:
                v.floatValue = service.GetFloat(key, 0.0f);
                break;
            case RemoteConfigVariableType::StringType:
                v.stringValue = service.GetString(key, std::string());
                break;
        }
    }
    for (const RemoteConfigVariable& v : remoteConfigVariables) Store(v);
    engine::Log("RemoteConfigInIt");
}

}  // namespace game
