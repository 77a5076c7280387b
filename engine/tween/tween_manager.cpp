#include "engine/tween/tween_manager.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace engine {

TweenManager& TweenManager::Get() {
    return Of(Engine::Current());
}

TweenManager& TweenManager::Of(Engine& engine) {
    if (TweenManager* m = engine.GetModule<TweenManager>()) return *m;
    return engine.AddModule(std::make_unique<TweenManager>());
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    (m_updating ? m_added : m_tweens).push_back(std::move(tween));
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    // Copied: a completion callback may add tweens.
    std::vector<std::shared_ptr<TweenCore>> all = m_tweens;
    all.insert(all.end(), m_added.begin(), m_added.end());
    int count = 0;
    for (auto& t : all) {
        if (t->IsFinished() || !t->IsBoundTo(target)) continue;
        ++count;
        if (complete)
            t->Complete();
        else
            t->Kill();
    }
    return count;
}

void TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all = m_tweens;
    all.insert(all.end(), m_added.begin(), m_added.end());
    for (auto& t : all) {
        if (t->IsFinished()) continue;
        if (complete)
            t->Complete();
        else
            t->Kill();
    }
}

std::size_t TweenManager::ActiveCount() const {
    auto live = [](const auto& t) { return !t->IsFinished(); };
    return static_cast<std::size_t>(std::count_if(m_tweens.begin(), m_tweens.end(), live) +
                                    std::count_if(m_added.begin(), m_added.end(), live));
}

bool TweenManager::IsTweening(const Object* target) const {
    auto bound = [target](const auto& t) { return !t->IsFinished() && t->IsBoundTo(target); };
    return std::any_of(m_tweens.begin(), m_tweens.end(), bound) ||
           std::any_of(m_added.begin(), m_added.end(), bound);
}

void TweenManager::OnTweens() {
    const float gameDt = Time::DeltaTime();
    const float realDt = Time::UnscaledDeltaTime();
    m_updating = true;
    // By index: callbacks never touch m_tweens while we walk it (new tweens go to m_added).
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // A local owner, so a callback that kills everything cannot free the tween under us.
        std::shared_ptr<TweenCore> t = m_tweens[i];
        t->Advance(t->realTime ? realDt : gameDt);
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const auto& t) { return t->IsFinished(); });
    for (auto& t : m_added) {
        if (!t->IsFinished()) m_tweens.push_back(std::move(t));
    }
    m_added.clear();
}

void TweenManager::OnShutdown() {
    // Nothing may run once the engine goes down; drop the tweens (and their callbacks) quietly.
    for (auto& t : m_tweens) t->Kill();
    for (auto& t : m_added) t->Kill();
    m_tweens.clear();
    m_added.clear();
}

}  // namespace engine
