#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "ui/models/ui3d_model_core.h"
#include "ui/order/rgui_override_order.h"

namespace Quorvel {

class RGUIGameObjecAttach;

/// Puts 3D content inside an entity window: the renderers of its node and below draw in the window's band of sorting
/// orders, between the window's canvases, and are clipped to the enclosing mask when asked. Objects that still load
/// through object attachments stay hidden until the model's own renderers show, and join it when they arrive.
class RGUIUI3DModel final : public RGUICom, public IRGUIOverrideOrder {
  ENGINE_OBJECT(RGUIUI3DModel, RGUICom);

 public:
  RGUIUI3DModel() = default;

  SceneObject* GetTarget() override { return GetGameObject(); }
  RGUINode* GetRGUINode() override { return node; }
  RGUICanvasScaler* GetCanvasScalerInParent() override;
  int SetOverrideOrder(int order, int orderInterval, int maxOrder) override;

  /// Takes in the renderers and loading anchors of an object that the runtime built; a plain object is left as it is.
  void OnAddGameobject(SceneObject* object);
  void OnRemoveGameObject(SceneObject* object);
  /// Takes effect when the render pass next reaches the node.
  void SetIsSupportClip(bool value) { core_.isSupportClip = value; }

  const UI3DModelCore& Core() const { return core_; }
  int overrideSortingOrder = 0;

  void Release() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void OnRender() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  void Reset();
  void Clear();
  void ResetRootCanvas();
  void SetReOrderRender();
  void TakeInAttachments(RGUINode& from);
  void DropRenderersThatLeft();
  void DropAttachmentsThatLeft();
  void TakeClipFromParent();
  void TryRemoveClip();
  void RefreshClearZDepthOrder();

  UI3DModelCore core_;
  Ref<Transform> rootCanvasTransform_;
  RGUINode* groupCanvasNode_ = nullptr;
  int groupCanvasNodeId_ = 0;
  std::vector<Ref<RGUIGameObjecAttach>> gameObjectAttaches_;
  float lastCheckChildTime_ = 0;
  bool isNeedCalcGoAttachRenderering_ = true;
  Ref<Canvas> clearZDepthCanvas_;
  std::vector<RGUICom*> scratch_;
};

}  // namespace Quorvel
