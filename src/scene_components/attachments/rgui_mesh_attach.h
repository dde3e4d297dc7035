#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "pools/meshes/mesh_attach_logic.h"

namespace Quorvel {

struct AttachAsset;

struct MeshAttachItem {
  struct MeshItemData {
    LinkId rendererLinkID = kNoLink;
    int32_t guidStrId = 0;
    int32_t guidStrIdLod1 = 0;
    int32_t guidStrIdLod2 = 0;
  };

  MeshAttachLogic::LodEnableMethod lodEnableMethod = MeshAttachLogic::LodEnableMethod::AutoEnableLevel0;
  std::vector<MeshItemData> meshItems;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// The first level of each mesh, which is what a new object shows.
  void ListAttachAssets(std::vector<AttachAsset>& assets) const;
};

/// Gives the renderers of linked nodes their meshes by asset id, at the level of detail that the record or an actor
/// chooses, and holds them while it is enabled.
class RGUIMeshAttach final : public RGUICom, public MeshAttachLogic {
  ENGINE_OBJECT(RGUIMeshAttach, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override { UpdateMeshes(); }
  void SetLoadPriority(LoadPriority priority) override { MeshAttachLogic::SetLoadPriority(priority); }

  const std::vector<MeshItem>& GetMeshs() const { return meshs; }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  void ApplyMesh(Renderer& renderer, Mesh* mesh) override;

  /// The link and the node of each mesh item, in the same order.
  std::vector<LinkId> links_;
  std::vector<Ref<RGUINode>> rendererNodes_;
};

}  // namespace Quorvel
