#pragma once

#include "foundation/containers/singleton.h"
#include "pools/core/typed_pool.h"

namespace Engine {
class ObjectTemplate;
class SceneObject;
}  // namespace Engine

namespace Quorvel {

/// The pool of classic object templates. A template gets its shared materials as it arrives, so every copy has them.
class PrefabPools : public TypedPool<ObjectTemplate>, public Singleton<PrefabPools>, WebGLAssetPools::IAssetPool {
 public:
  using Name = std::string_view;

  void Initialize();

  /// The template's root, with one reference.
  SceneObject* TryGetOrLoadPrefab(Name bundleName, Name assetName, LoadPriority loadPriority,
                                  bool isRetryDownloadAgain);
  bool IsLoadPrefabFail(Name bundleName, Name assetName) const { return pools.IsLoadAssetFail(bundleName, assetName); }
  void ReleasePrefab(Name bundleName, Name assetName) { pools.ReleaseAsset(bundleName, assetName); }
  int GetPrefabCount() const { return pools.AssetCount(); }

 private:
  void OnLoadAsset(Name bundleName, Name assetName, Archive& bundle, Asset& asset) override;
  void OnUnloadAsset(Name bundleName, Name assetName, Asset* asset) override;
};

}  // namespace Quorvel
