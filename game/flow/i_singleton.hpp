#pragma once

namespace game {

/// The shape of a singleton as an interface: the instance and a way to make it. Declared with the
/// family for completeness; no component implements it.
template <typename T>
class ISingleton {
  public:
    virtual ~ISingleton() = default;
    virtual T* Instance() = 0;
    virtual void Create() = 0;
};

}  // namespace game
