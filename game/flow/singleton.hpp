#pragma once
// Base of the singleton family: a scene component with one static `instance` per type T. It does
// nothing by itself; SingletonInternal, SingletonLocal and SingletonPersistent say when an object
// registers. A destroyed instance reads as none, so after a scene change the next lookup finds or
// makes a fresh one.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

template <typename T>
class Singleton : public engine::Component {
  protected:
    static inline engine::Ref<T> instance;

    T* Self() { return static_cast<T*>(this); }
};

}  // namespace game
