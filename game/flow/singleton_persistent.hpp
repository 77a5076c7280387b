#pragma once

#include "engine/core/engine.hpp"
#include "game/flow/singleton_local.hpp"

namespace game {

/// A singleton that survives scene loads: the first object registers and is kept across loads; a
/// later duplicate destroys its own scene object in its creation step.
template <typename T>
class SingletonPersistent : public SingletonLocal<T> {
  public:
    void Awake() override {
        if (Singleton<T>::instance && Singleton<T>::instance.Get() != this->Self()) {
            engine::Destroy(this->Owner());
            return;
        }
        Singleton<T>::instance = this->Self();
        engine::Engine::Current().DontDestroyOnLoad(this->Owner());
    }
};

}  // namespace game
