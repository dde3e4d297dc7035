#pragma once

#include <set>

#include "loading/residency/base_res.h"
#include "platform/objects/behaviour.h"
#include "pools/meshes/mesh_attach_logic.h"

namespace Quorvel {

/// Sits on a template, names its renderers' meshes by id, and holds them while it is enabled.
class MeshAttach : public Behaviour, public MeshAttachLogic, public IKeptAttach {
  ENGINE_OBJECT(MeshAttach, Behaviour);

 public:
  /// A level may be chosen before the object has ever been active, and its meshes must still be released.
  MeshAttach() { CountAsCreated(); }

  /// Those of the full-detail meshes.
  void GetAttachABNames(std::set<std::string>& bundleNames) const;
  void ListKeptAssets(std::vector<int32_t>& guidStrIds) const override;
  void Describe(Fields& f) override;

 private:
  void OnEnable() override { EnableMeshes(); }
  void OnUpdate() override { UpdateMeshes(); }
  void OnDisable() override { TryReleaseMesh(); }
  void OnDestroy() override { TryReleaseMesh(); }
  void ApplyMesh(Renderer& renderer, Mesh* mesh) override;
};

}  // namespace Quorvel
