#pragma once

#include "platform/objects/behaviour.h"
#include "ui/models/ui3d_model_core.h"
#include "ui/order/order_groups.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
class Canvas;
class RectMask2D;
}  // namespace Engine

namespace Quorvel {

class GameObjectAttach;

/// Puts a 3D model inside a classic window: its renderers draw in the window's band of sorting orders, between the
/// window's canvases, clipped by the nearest rectangle mask when asked, and greyed on request. Objects that its anchors
/// bring stay hidden until the model itself shows, and join it when they arrive. Disabling it gives every renderer back
/// its layer and materials.
class UI3DModel final : public Behaviour, public IOverrideOrder, public IClippable {
  ENGINE_OBJECT(UI3DModel, Behaviour);

 public:
  SceneObject* GetTarget() override { return IsDestroyed() ? nullptr : &GetObject(); }
  int SetOverrideOrder(int order, int orderInterval, int maxOrder) override;

  void SetIsGrey(bool value);
  void SetIsSupportClip(bool value);
  /// Above 0, the order of the model's first renderer from the group's next renumbering on.
  void SetUI3DOverrideOrder(int order) { core_.overrideSortingOrder = order; }
  /// For an object that the scripts have just put under the model.
  void OnAddGameobject(SceneObject* object);
  /// For an object that the scripts are about to take out of the model.
  void OnRemoveGameObject(SceneObject* object);

  void SetClipRect(const Rect& clipRect, bool validRect) override;
  void RecalculateClipping() override {}
  void Cull(const Rect&, bool) override {}

  const UI3DModelCore& Core() const { return core_; }

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnDestroy() override;
  void OnUpdate() override;

  void Reset();
  void Clear();
  void TakeInAttachments(SceneObject& object);
  void UpdateGoAttachVisiblility();
  void CheckAttachedObjects(float now);
  void ResetRootCanvas();
  void LeaveGroup();
  void SetReOrderRender();
  void DropWhatLeft();
  void TryAddClip();
  void TryRemoveClip();
  void RefreshClearZDepthOrder();

  /// An anchor with the number of children its transform had when taken in: one more means its object arrived.
  struct Attached {
    Ref<GameObjectAttach> attach;
    int childCount = 0;
  };

  UI3DModelCore core_;
  std::vector<Attached> gameObjectAttaches_;
  std::vector<Ref<GameObjectAttach>> arrived_;
  float lastCheckChildTime_ = 0;
  bool isNeedCalcGoAttachRenderering_ = true;
  Ref<Canvas> groupCanvas_;
  Ref<Transform> rootCanvasTransform_;
  Ref<Canvas> clearZDepthCanvas_;
  Ref<RectMask2D> lastMask_;
};

}  // namespace Quorvel
