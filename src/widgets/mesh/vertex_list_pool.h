#pragma once

#include <optional>
#include <vector>

#include "platform/canvas/ui_vertex.h"

namespace Engine {

/// One spare list of interface vertices, for mesh effects that rebuild a triangle list at each mesh. The list comes
/// back as it was left: users fill it anew. Main thread only.
class UIVertexListPool {
 public:
  /// The spare list, which the pool then no longer holds, or a new empty one.
  static std::vector<UIVertex> Get();
  /// Kept when the pool holds none; dropped otherwise.
  static void Release(std::vector<UIVertex> list);
  static bool HasList() { return Spare().has_value(); }

 private:
  static std::optional<std::vector<UIVertex>>& Spare();
};

}  // namespace Engine
