#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/objects/object.h"

namespace Engine {
class Archive;
}

namespace Quorvel {

class WebGLBaseRes;

/// Every bundle in memory, by name and with a count of its users. Main thread only.
///
/// Each GetAssetBundle that gives a bundle is matched by one ReleaseAssetBundle, TryDecAssetBundleRef, plain delayed
/// release, or successful TryAssetBundleUnloadFalse. Bundles that the base resources name stay until the game stops.
class WebGLBundleCache {
 public:
  using Name = std::string_view;

  static void Initialize();
  /// Runs the delayed releases that are due.
  static void Update();
  /// Unloads everything, resident bundles too.
  static void OnGameStop();

  /// Registers a bundle that has no users yet.
  static void CacheAssetBundle(Name bundleName, Archive& assetBundle, int32_t size);
  /// Takes a reference. Null if the bundle is not cached.
  static Archive* GetAssetBundle(Name bundleName);
  /// Takes no reference.
  static Archive* PeekAssetBundle(Name bundleName);
  static bool IsExistsBundle(Name bundleName) { return PeekAssetBundle(bundleName) != nullptr; }

  /// The last release unloads the bundle and all that was loaded from it.
  static void ReleaseAssetBundle(Name bundleName);
  /// Gives a reference back and never unloads.
  static void TryDecAssetBundleRef(Name bundleName);
  /// If the caller's reference is the only one, ends it and unloads the bundle, but keeps what was loaded from it.
  static bool TryAssetBundleUnloadFalse(Name bundleName);
  /// Releases in `cacheTime` seconds. With `isOnlyTryUnloadTrue`, only if that is the last reference by then.
  static void DelayReleaseAssetBundle(Name bundleName, int32_t cacheTime, bool isOnlyTryUnloadTrue);

  static bool IsBundleDontDestory(Name bundleName);
  /// Makes resident what was cached before `baseRes` was set.
  static void OnBaseResInitialize();

  /// Null until the start-up resources have been read.
  static inline std::shared_ptr<WebGLBaseRes> baseRes;

  // For the statistics display.
  static inline int32_t totalAbCount = 0;
  static inline int64_t totalABMemSize = 0;
  static inline int64_t totalDelayUnloadAbMemSize = 0;
  static inline int64_t totalABSizeInMemPolicy = 0;
};

}  // namespace Quorvel
