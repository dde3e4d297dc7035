#pragma once

#include <list>

#include "foundation/containers/singleton.h"
#include "platform/objects/object.h"

namespace Engine {
class Mesh;
class Renderer;
}  // namespace Engine

namespace Quorvel {

/// Snapshots of what renderers draw, posed, for the after-images of moving characters. A released one is handed out
/// again to any renderer with as many vertices, baked anew, and is destroyed after a minute out of use.
class BakeMeshPools : public Singleton<BakeMeshPools> {
 public:
  void Initialize() { isInitialized_ = true; }
  void Update();
  void OnGameStop();

  /// Gives the id to release it by; 0, and no mesh, if there is nothing to bake.
  int32_t GetBakeMesh(Renderer* renderer, Mesh*& mesh);
  void ReleaseBakeMesh(int32_t bakeId);

  int32_t GetMeshCount() const { return static_cast<int32_t>(items_.size()); }
  int64_t GetMeshSize() const { return totalMeshSize_; }

 private:
  struct BakeMeshItem {
    int32_t bakeId = 0;
    int32_t vertCount = 0;
    Ref<Mesh> mesh;
    int64_t mem = 0;
    /// 0 while it is in use; otherwise its turn among the releases.
    int64_t releaseOrder = 0;
    float releaseTime = 0;
  };

  BakeMeshItem* FindReleased(int32_t vertCount);
  BakeMeshItem& Bake(const Renderer& renderer, const Mesh& pose);

  /// In the order of their making. A few dozen at most, so it is searched rather than indexed.
  std::list<BakeMeshItem> items_;
  std::list<BakeMeshItem>::iterator destroyIter_ = items_.end();
  int32_t bakeIncId_ = 0;
  int64_t releaseCount_ = 0;
  int64_t totalMeshSize_ = 0;
  bool isInitialized_ = true;
};

}  // namespace Quorvel
