/*
 * Gives meshes a pool of their own. Requests go through the typed pool that it derives from, while
 * release, cancelling and priority changes reach the pools member by the same bundle and asset
 * name.
 */
#pragma once

#include "foundation/containers/singleton.h"
#include "pools/core/typed_pool.h"

namespace Engine {
class Mesh;
}

namespace Quorvel {

/// The pool of the meshes of actors, effects and skies.
class MeshPools : public TypedPool<Mesh>, public Singleton<MeshPools> {
 public:
  void Initialize();

  /// A mesh that it gives carries one reference.
  Mesh* TryGetOrLoadMesh(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                         MemoryTag memoryTag = MemoryTag::Defualt);
  // Gives back the one reference that came with a mesh. A request that has not yielded its mesh
  // yet is withdrawn with TryCancleLoadAsset instead.
  void ReleaseMesh(Name bundleName, Name assetName) { pools.ReleaseAsset(bundleName, assetName); }
  void TryCancleLoadAsset(Name bundleName, Name assetName) { pools.TryCancleLoadAsset(bundleName, assetName); }
  void TryChangeLoadPriority(Name bundleName, Name assetName, LoadPriority loadPriority) {
    pools.TryChangeLoadPriority(bundleName, assetName, loadPriority);
  }

  int GetMeshCount() const { return pools.AssetCount(); }
  int64_t GetMeshSize() const { return pools.AssetSize(); }
  int64_t GetTotalLoadMeshSize() const { return pools.TotalLoadAssetSize(); }
};

}  // namespace Quorvel
