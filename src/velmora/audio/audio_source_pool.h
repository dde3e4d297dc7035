#pragma once

#include <string_view>
#include <vector>

#include "platform/objects/object.h"

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine

namespace Velmora {

/// Reuses audio sources: a freed one is parked, inactive, under the cache root, and handed out again first.
class AudioSourcePool {
 public:
  AudioSourcePool(Transform* usingRoot, Transform* cacheRoot) : usingRoot_(usingRoot), cacheRoot_(cacheRoot) {}

  /// Active, named, under the using root.
  AudioSource& Allocate(std::string_view name);
  void Free(AudioSource* source);
  size_t CachedCount() const { return cache_.size(); }

 private:
  Ref<Transform> usingRoot_;
  Ref<Transform> cacheRoot_;
  std::vector<Ref<AudioSource>> cache_;
};

}  // namespace Velmora
