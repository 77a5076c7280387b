#pragma once
// The view of one tier of the master pass: the free reward above, the paid one below, each with
// its picture, its amount and its claim button, the tier's own bar, its number, and the padlock
// over the paid reward while that reward cannot be claimed. The pass fills and wires it; the view
// itself has no behaviour. A claimed reward carries a mark, so it reads apart from one not
// yet reached.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class MasterPassElements : public engine::Component {
  public:
    engine::Ref<engine::Image> freeRewardImage;
    engine::Ref<engine::Image> paidRewardImage;
    /// Filled image: 1 for a reached tier, the progress for the tier in progress, else 0.
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::SceneObject> lockImage;
    /// "x" and the amount.
    engine::Ref<engine::Text> freeRewardText;
    engine::Ref<engine::Text> paidRewardText;
    /// The tier's number, two digits from 00.
    engine::Ref<engine::Text> indexText;
    engine::Ref<engine::Button> freeClaimBtn;
    engine::Ref<engine::Button> paidClaimBtn;
    /// Marks shown over a reward once it is claimed (may be none).
    engine::Ref<engine::SceneObject> freeClaimedMark;
    engine::Ref<engine::SceneObject> paidClaimedMark;
};

}  // namespace game
