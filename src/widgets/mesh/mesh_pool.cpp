/*
 * Hands out cleared meshes for reuse from three separate pools, each created on first use and
 * living until the program ends.
 */
#include "widgets/mesh/mesh_pool.h"

#include "platform/graphics/resources/mesh.h"

namespace Engine {

Mesh& GraphicMeshPool::Get() {
  while (!idle_.empty()) {
    // An entry may have become null while it waited; such entries are dropped and the search goes
    // on.
    Mesh* mesh = idle_.back().Get();
    idle_.pop_back();
    if (mesh) return *mesh;
  }
  return *New<Mesh>();
}

void GraphicMeshPool::Release(Mesh* mesh) {
  if (!mesh) return;
  mesh->Clear();
  if (Count() < maxCount_) {
    idle_.push_back(mesh);
  } else {
    Destroy(mesh);
  }
}

GraphicMeshPool& MeshPool() {
  static GraphicMeshPool pool;
  return pool;
}

GraphicMeshPool& TextMeshPool() {
  static GraphicMeshPool pool;
  return pool;
}

GraphicMeshPool& SkeletonMeshPool() {
  static GraphicMeshPool pool;
  return pool;
}

}  // namespace Engine
