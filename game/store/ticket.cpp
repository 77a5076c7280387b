/*
 * Takes a ticket from growth through flight to removal, each stage started by the end of the one
 * before; at the default scaleDuration that is about 0.4 + 0.4 + 0.3 = 1.1 s.
 */
#include "game/store/ticket.hpp"

#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

void Ticket::OnEnable() {
    if (source) source->PlayOneShot(appearClip);
    engine::Transform* t = &GetTransform();
    const engine::Ref<Ticket> self(this);
    engine::Tweens::Scale(t, 0.3f, scaleDuration)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(true)
        .OnComplete(engine::WhileAlive(self, [t](Ticket* self) {
            // Read only now, so that a target moved during the growth is still met; without one
            // the ticket stays in place for the flight's duration.
            const engine::Vec3 to = self->target ? self->target->GetTransform().Position()
                                                 : t->Position();
            engine::Tweens::Move(t, to, self->scaleDuration)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(true)
                .OnComplete(engine::WhileAlive(self, [](Ticket* self) {
                    // A ticket hidden by landing time gets neither drop sound nor removal from
                    // this flight.
                    if (self->Owner()->ActiveInHierarchy()) {
                        self->StartCoroutine(self->RemoveAfterDrop());
                    }
                }));
        }));
}

engine::Routine Ticket::RemoveAfterDrop() {
    if (source) source->PlayOneShot(dropClicp);
    co_await engine::WaitForSecondsRealtime(0.3f);
    engine::Destroy(Owner());
}

}  // namespace game
