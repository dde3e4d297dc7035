#pragma once

#include <span>

#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {
class SceneObject;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Quorvel {

class IMaterialAttach;
class IMeshAttach;

/// An actor's renderer as the actor registry sees it, whether it is a classic component or an entity one.
class IActorRender {
 public:
  virtual void SetUseMeshLODLevel(int meshLodLevel) = 0;
  virtual void SetUseMaterialLODLevel(int materialLodLevel) = 0;
  /// Either may come back null.
  virtual void GetAttach(IMeshAttach*& meshAttach, IMaterialAttach*& materialAttach) = 0;
  /// Null once the object is gone.
  virtual SceneObject* GetGameObject() const = 0;
  /// Built on the first call and kept. Empty slots are left out.
  virtual std::span<const Ref<SkinnedMeshRenderer>> GetSkinnedMeshRenderers() = 0;
  /// The half extents of its largest renderer in world units; zero without renderers.
  virtual Vector3 GetBoundExtents() = 0;

 protected:
  ~IActorRender() = default;
};

}  // namespace Quorvel
