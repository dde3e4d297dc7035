#pragma once

#include "ui/effects/ui_effect_core.h"
#include "ui/order/ui_override_order.h"
#include "widgets/graphics/graphic.h"
#include "widgets/masks/clear_mask_graphic.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class Camera;
}  // namespace Engine

namespace Quorvel {

/// Puts a particle effect inside a classic window: a maskable graphic that draws nothing itself and passes the
/// window's rectangle clip, stencil mask, culling and fade on to the effect's renderers, which it numbers in the
/// window's band of sorting orders. With `IsIgnoreTimeScale` its particles run on while the game's time stands still.
class UIEffect final : public Graphic, public IOverrideOrder {
  ENGINE_OBJECT(UIEffect, Graphic);

 public:
  SceneObject* GetTarget() override { return IsDestroyed() ? nullptr : &GetObject(); }
  int SetOverrideOrder(int order, int orderInterval, int maxOrder) override;
  /// The nearest canvas on its object or above, inactive ones too: effects named alike under it share one order.
  Canvas* GetSharedOrderCanvas() override;
  void SetClipRect(const Rect& clipRect, bool validRect) override;
  /// Whether an enclosing stencil mask applies to the effect's renderers.
  void SetIsSupportMask(bool value);
  bool IsInterfaceEffect() const override { return true; }

  /// Each frame while `IsIgnoreTimeScale`, with the real time and the game's time scale.
  void UpdateEffectInTimeScaleZero(float now, float timeScale);

  const UIEffectCore& Core() const { return core_; }
  bool IsCliped() const { return isCliped_; }
  bool IsMasked() const { return isMasked_; }
  Vector4 CurClipRect() const { return curClipRect_; }
  /// The stencil-clearing graphic that this effect put under its mask, if any.
  ClearMaskGraphic* ClearMask() const { return clearMaskGraphic_.Get(); }

  void Describe(Fields& f) override;

  bool IsIgnoreTimeScale = false;
  bool needOffZTest = false;
  int orderOffset = 0;
  int overrideSortingOrder = 0;
  bool isSupportMask = false;

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;
  void GraphicUpdateComplete() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnDestroy() override;
  void OnCanvasGroupChanged() override { UpdateAlpha(); }
  void OnUpdate() override;

 private:
  void Wake();
  void ResumeClipMaskState();
  void ResetRootCanvas();
  void LeaveGroup();
  void ResetCanvasGroups();
  void UpdateAlpha();
  void CullChanged(bool culled) { core_.SetCulled(GetObject(), culled); }
  void TryAddClearMaskGraphic();
  void TryRemoveClearMaskGraphic();
  void RemoveClearMaskIfUnused();

  UIEffectCore core_;
  Ref<Canvas> groupCanvas_;
  Ref<Transform> rootCanvasTransform_;
  Ref<Camera> rootCamera_;
  Ref<ClearMaskGraphic> clearMaskGraphic_;
  std::vector<Ref<CanvasGroup>> canvasGroupList_;
  Vector4 curClipRect_{};
  bool isAwake_ = false;
  bool isOffZTest_ = false;
  bool isCliped_ = false;
  bool isMasked_ = false;
};

}  // namespace Quorvel
