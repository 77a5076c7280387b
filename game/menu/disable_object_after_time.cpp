/*
 * Keeps a single pending hide call: each showing replaces it, and hiding the object cancels it.
 */
#include "game/menu/disable_object_after_time.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void DisableObjectAfterTime::OnEnable() {
    CancelInvoke(m_pending);
    m_pending = Invoke(
        [this] {
            // Cleared first, because SetActive(false) leads to OnDisable, which would otherwise
            // cancel the call now running.
            m_pending = 0;
            Owner()->SetActive(false);
        },
        TimeToDisable);
}

void DisableObjectAfterTime::OnDisable() {
    CancelInvoke(m_pending);
    m_pending = 0;
}

}  // namespace game
