#pragma once

#include "engine/core/engine.hpp"
#include "game/flow/singleton.hpp"
#include "game/flow/type_name.hpp"

namespace game {

/// A singleton of one scene. The first object of T to be created registers; a later one stays
/// alive but unregistered. Instance() finds the first active T of the loaded scenes when none is
/// registered, and makes one (on a new object named after T) when there is none at all.
template <typename T>
class SingletonLocal : public Singleton<T> {
  public:
    static T* Instance() {
        if (!Singleton<T>::instance) {
            T* found = engine::FindObjectOfType<T>();
            if (!found) found = engine::CreateObject(TypeNameOf<T>())->template AddComponent<T>();
            Singleton<T>::instance = found;
        }
        return Singleton<T>::instance.Get();
    }

    void Awake() override {
        if (!Singleton<T>::instance) Singleton<T>::instance = this->Self();
    }
};

}  // namespace game
