#pragma once

#include "game/flow/singleton.hpp"

namespace game {

/// Every new object of T takes over `instance` in its creation step, replacing any earlier one.
template <typename T>
class SingletonInternal : public Singleton<T> {
  public:
    void Awake() override { Singleton<T>::instance = this->Self(); }
};

}  // namespace game
