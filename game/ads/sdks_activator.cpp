#include "game/ads/sdks_activator.hpp"

#include "engine/core/engine.hpp"

namespace game {

void SDKsActivator::Awake() { StartCoroutine(Activate()); }

engine::Routine SDKsActivator::Activate() {
    // The list is copied: activating a service may change what the scene holds.
    const std::vector<engine::Ref<engine::SceneObject>> objects = Objects;
    for (const engine::Ref<engine::SceneObject>& ref : objects) {
        if (engine::SceneObject* o = ref.Get()) {
            o->GetTransform().SetParent(nullptr, false);
            o->SetActive(true);
        }
        co_await engine::WaitForSecondsRealtime(wait);
    }
    co_await engine::WaitForSecondsRealtime(wait);
    engine::Engine::Current().Destroy(Owner());
}

}  // namespace game
