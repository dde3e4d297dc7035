#pragma once

#include "entity/nodes/rgui_node.h"

namespace Quorvel {

/// Skips the nodes that are gone. The hooks that this sets off may empty the list.
inline void SetAllActive(const std::vector<Ref<RGUINode>>& nodes, bool isActive) {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i] && !nodes[i]->IsDie()) nodes[i]->SetGoActive(isActive);
}

}  // namespace Quorvel
