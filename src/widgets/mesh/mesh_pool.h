#pragma once

#include <limits>
#include <vector>

#include "platform/objects/object.h"

namespace Engine {

class Mesh;

/// Empty meshes that wait to be used again.
class GraphicMeshPool {
 public:
  Mesh& Get();
  /// Clears the mesh and keeps it, or destroys it when the pool is full. Null is harmless.
  void Release(Mesh* mesh);
  void SetMaxCount(int count) { maxCount_ = count; }
  int Count() const { return static_cast<int>(idle_.size()); }

 private:
  std::vector<Ref<Mesh>> idle_;
  int maxCount_ = std::numeric_limits<int>::max();
};

/// The pools of classic graphics, of classic texts and of skeletal graphics.
GraphicMeshPool& MeshPool();
GraphicMeshPool& TextMeshPool();
GraphicMeshPool& SkeletonMeshPool();

}  // namespace Engine
