#pragma once

#include <cstdint>
#include <functional>

namespace Quorvel {

/// Tells a host with a download cache of its own which kinds of file are not worth keeping at the player's level.
class WebGLDiskCache {
 public:
  enum class CacheMode : int32_t {
    AllSave,
    AllDonotSave,
    DonotSave_AllUI_Actor_Effect,
    DonotSave_UIIcon_Actor_Effect,
    DonotSave_Actor_Effect,
    DonotSave_Effect,
  };
  using SetDiskCacheMode = std::function<void(CacheMode mode, int32_t cacheInterval)>;

  static CacheMode CaclCacheMode();
  /// The host hears of changes only.
  static void UpdateCacheMode();
  static void OnRoleLevelChange() { UpdateCacheMode(); }
  static void OnEnterGameScene() { UpdateCacheMode(); }

  static inline CacheMode curCacheMode = CacheMode::AllSave;
  static inline int32_t cacheInterval = 0;
  static inline SetDiskCacheMode setDiskCacheMode;
};

}  // namespace Quorvel
