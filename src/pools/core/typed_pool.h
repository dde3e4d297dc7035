#pragma once

#include "pools/core/asset_pools.h"

namespace Quorvel {

/// The generic pools of the typed pools, by asset type, so that scripts that load by id share them.
class BuiltinAssetPools {
 public:
  static void Add(const Type& assetType, WebGLAssetPools& pools);
  static void Remove(const WebGLAssetPools& pools);
  /// For exactly that type; null if there is none.
  static WebGLAssetPools* Find(const Type& assetType);
};

/// The base of a process-wide pool of T. The derived class gives the setting, and its own names to the operations.
/// T need only be complete where Start, Get and GetOrLoad are called.
template <class T>
class TypedPool {
 public:
  using Name = std::string_view;

  void Update() { pools.Update(); }
  void OnGameStop() {
    BuiltinAssetPools::Remove(pools);
    pools.Destroy();
  }

  WebGLAssetPools pools;

 protected:
  void Start(const WebGLAssetPools::Setting& setting) {
    pools.Initialize(T::kType, setting);
    BuiltinAssetPools::Add(T::kType, pools);
  }

  // The generic pool loads by type, so nothing but a T ever gets in.
  T* Get(Name bundleName, Name assetName) { return static_cast<T*>(pools.TryGetAsset(bundleName, assetName)); }
  T* GetOrLoad(Name bundleName, Name assetName, LoadPriority priority, bool isRetryDownloadAgain, MemoryTag tag) {
    return static_cast<T*>(pools.TryGetOrLoadAsset(bundleName, assetName, priority, isRetryDownloadAgain, tag));
  }
};

}  // namespace Quorvel
