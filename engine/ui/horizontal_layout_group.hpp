#pragma once
/// Children left to right in sibling order (see LinearLayoutGroup).

#include "engine/ui/linear_layout_group.hpp"

namespace engine {

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

}  // namespace engine
