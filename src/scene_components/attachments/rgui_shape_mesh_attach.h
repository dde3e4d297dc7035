#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "pools/meshes/shape_mesh_attach_logic.h"

namespace Quorvel {

struct ShapeMeshAttachItem {
  struct ShapeMeshItem {
    int32_t guidStrId = 0;
    LinkId particleSystemID = kNoLink;
  };

  std::vector<ShapeMeshItem> meshs;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Gives the shapes of linked particle systems their emission meshes by asset id, and holds them while it is enabled.
class RGUIShapeMeshAttach final : public RGUICom, public ShapeMeshAttachLogic {
  ENGINE_OBJECT(RGUIShapeMeshAttach, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { GiveBackLoads(); }
  void OnUpdate() override { UpdateMeshes(); }
  void SetLoadPriority(LoadPriority priority) override { ShapeMeshAttachLogic::SetLoadPriority(priority); }

  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  /// The link of each shape item, in the same order.
  std::vector<LinkId> links_;
};

}  // namespace Quorvel
