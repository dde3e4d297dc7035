/*
 * Picks the cache mode from the device's memory, the login progress and the role's level, and
 * passes it to the host when it differs from the last one. Low memory and an unfinished login are
 * tested first and override the level.
 */
#include "loading/download/disk_cache.h"

#include <utility>

#include "foundation/tables/game_flags.h"
#include "loading/residency/memory.h"

namespace Quorvel {

WebGLDiskCache::CacheMode WebGLDiskCache::CaclCacheMode() {
  using enum CacheMode;
  if (WebGLMemory::memoryCapacity == MemoryCapacity::Low) return AllSave;
  if (GameFlags::loginStepAction < LoginStepAction::LoginStep_EnterGameScene) return AllSave;

  constexpr std::pair<int, CacheMode> kModeUpToLevel[] = {
      {30, AllDonotSave},
      {50, DonotSave_AllUI_Actor_Effect},
      {70, DonotSave_UIIcon_Actor_Effect},
      {90, DonotSave_Actor_Effect},
      {100, DonotSave_Effect},
  };
  // The rows must stay in rising order, as the first match wins: level 30 gives AllDonotSave, 31
  // the next row, and 101 falls through to AllSave.
  for (const auto& [level, mode] : kModeUpToLevel) {
    if (GameFlags::roleLevel <= level) return mode;
  }
  return AllSave;
}

void WebGLDiskCache::UpdateCacheMode() {
  const CacheMode mode = CaclCacheMode();
  if (std::exchange(curCacheMode, mode) != mode && setDiskCacheMode) setDiskCacheMode(mode, cacheInterval);
}

}  // namespace Quorvel
