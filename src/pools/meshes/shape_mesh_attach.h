#pragma once

#include "platform/objects/behaviour.h"
#include "pools/meshes/shape_mesh_attach_logic.h"

namespace Quorvel {

/// Sits on a template, names its particle systems' shape meshes by id, and holds them while it is enabled.
class ShapeMeshAttach : public Behaviour, public ShapeMeshAttachLogic {
  ENGINE_OBJECT(ShapeMeshAttach, Behaviour);

 public:
  void Describe(Fields& f) override;

 private:
  void OnEnable() override { EnableMeshes(); }
  void OnUpdate() override { UpdateMeshes(); }
  void OnDisable() override { TryReleaseMesh(); }
  void OnDestroy() override { GiveBackLoads(); }
};

}  // namespace Quorvel
