#pragma once

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/objects/component.h"

namespace Engine {

/// Marks an object as solid, in the shape of a mesh. It only holds that shape: nothing collides with it yet.
class MeshCollider : public Component {
  ENGINE_OBJECT(MeshCollider, Component);

 public:
  void Describe(Fields& f) override { f.Field("sharedMesh", sharedMesh); }

  Ref<Mesh> sharedMesh;
};

}  // namespace Engine
