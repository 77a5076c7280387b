#pragma once
/// State that belongs to the running engine rather than to the process: the store, word tables,
/// service slots, options, screen size, sorting layers, the log. Each engine makes its own on
/// first use and drops it when it ends, so two engines in one process never see each other's.
/// With no engine alive, one process-wide set serves (tools, and tests that need no engine);
/// the first engine to start while none is alive takes that set over, so what was prepared
/// before it (the options, an installed store or service) is its own, and the process-wide set
/// starts empty again.
///
///     struct ScreenState { int width = 1080; int height = 1920; };
///     EngineLocal<ScreenState>().width = 540;

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace engine {

/// One value of each type, made on first use (T must be default-constructible).
class EngineLocals {
  public:
    template <typename T>
    T& Get() {
        std::shared_ptr<void>& slot = m_values[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    /// Takes every value of `other`, which is left empty. The values stay where they are, so
    /// references to them stay good.
    void TakeOver(EngineLocals& other) {
        m_values = std::move(other.m_values);
        other.m_values.clear();
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_values;
};

/// The current engine's set, or the process-wide one while no engine is alive.
EngineLocals& CurrentLocals();

/// The current engine's value of T (see CurrentLocals).
template <typename T>
T& EngineLocal() {
    return CurrentLocals().Get<T>();
}

}  // namespace engine
