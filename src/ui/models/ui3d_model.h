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

/// Puts a 3D model inside a classic window: its renderers draw in the window's band of sorting orders, between the
/// window's canvases, clipped by the nearest rectangle mask when asked, and greyed on request. Disabling it gives
/// every renderer back its layer and materials.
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
  void ResetRootCanvas();
  void LeaveGroup();
  void SetReOrderRender();
  void DropWhatLeft();
  void TryAddClip();
  void TryRemoveClip();
  void RefreshClearZDepthOrder();

  UI3DModelCore core_;
  Ref<Canvas> groupCanvas_;
  Ref<Transform> rootCanvasTransform_;
  Ref<Canvas> clearZDepthCanvas_;
  Ref<RectMask2D> lastMask_;
};

}  // namespace Quorvel
