#pragma once

#include <functional>
#include <string_view>

#include "platform/objects/object.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Velmora {

/// The object service of the layers above, for the older framework's components that make pooled objects. The service
/// fills both slots when it starts; an empty slot means that there is none.
struct PooledObjects {
  /// Gives the request's id, and later calls `arrived` with it and the object, or null when it failed.
  using Arrived = std::function<void(int id, Engine::SceneObject* object)>;
  static inline std::function<int(std::string_view bundle, std::string_view asset, Engine::Transform* parent,
                                  Arrived arrived)>
      createAttachEffect;
  static inline std::function<void(int id, bool isDelayDestroy)> release;
};

}  // namespace Velmora
