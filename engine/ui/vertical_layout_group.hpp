#pragma once
/// Children top to bottom in sibling order (see LinearLayoutGroup).

#include "engine/ui/linear_layout_group.hpp"

namespace engine {

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace engine
