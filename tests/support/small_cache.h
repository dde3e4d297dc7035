#pragma once

#include <cstddef>

#include "platform/objects/walk_ahead.h"

namespace Engine {

/// While it lives, the walks take the cache to be this small, so that a test's tree of a few thousand nodes is walked
/// the way a tree that outgrows a real cache is.
class SmallCache {
 public:
  explicit SmallCache(size_t bytes = 64 * 1024) { SetCacheBytes(bytes); }
  SmallCache(const SmallCache&) = delete;
  SmallCache& operator=(const SmallCache&) = delete;
  ~SmallCache() { SetCacheBytes(0); }
};

}  // namespace Engine
