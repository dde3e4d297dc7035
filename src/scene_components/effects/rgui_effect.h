#pragma once

#include <vector>

#include "ui/effects/ui_effect_core.h"
#include "ui/graphics/rgui_graphic.h"
#include "ui/order/rgui_override_order.h"

namespace Engine {
class Camera;
class Canvas;
class CanvasGroup;
}  // namespace Engine

namespace Quorvel {

struct RGUIEffectItem {
  static constexpr std::string_view kPoolName = "RGUIEffectComDataPool";

  bool isIgnoreTimeScale = false;
  bool needOffZTest = false;
  int32_t orderOffset = 0;
  int32_t overrideSortingOrder = 0;
  bool maskable = false;
  bool raycastTarget = false;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Puts a particle effect inside an entity window: a graphic that draws nothing itself, whose effect renderers draw in
/// the window's band of sorting orders, clipped to the clip rectangle of the parent node and faded with the canvas
/// groups above it.
class RGUIEffect final : public RGUIGraphic, public IRGUIOverrideOrder {
  ENGINE_OBJECT(RGUIEffect, RGUIGraphic);

 public:
  RGUIEffect() { Release(); }

  SceneObject* GetTarget() override { return GetGameObject(); }
  RGUINode* GetRGUINode() override { return node; }
  RGUICanvasScaler* GetCanvasScalerInParent() override;
  Canvas* GetCanvasInParent() const;
  /// Effects named alike under their canvas in parent share one order.
  Canvas* GetSharedOrderCanvas() override { return GetCanvasInParent(); }
  int SetOverrideOrder(int order, int orderInterval, int maxOrder) override;

  /// `rect` in the space of the window root; without `validRect` the clip is taken off.
  void SetClipRect(const Rect& rect, bool validRect);

  const UIEffectCore& Core() const { return core_; }
  bool IsCliped() const { return isCliped_; }
  Vector4 MaterialClipRect() const { return materialClipRect_; }
  /// Forgets the screen rectangle that all effects share, as a new frame of tests must.
  static void ForgetSharedClipRect();

  bool isIgnoreTimeScale = false;
  bool needOffZTest = false;

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnPostWillRenderCanvases() override;
  void OnRender() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  void ResetRootCanvas();
  void LeaveGroup();
  void ResetCanvasGroupList();
  void ResumeClipMaskState();
  void TakeRenderers();

  UIEffectCore core_;
  std::vector<Ref<CanvasGroup>> canvasGroupList_;
  Ref<Transform> rootCanvasTransform_;
  Ref<Canvas> groupCanvas_;
  Vector4 materialClipRect_{};
  bool isOffZTest_ = false;
  bool isCliped_ = false;
  std::vector<RGUICom*> scratch_;
};

}  // namespace Quorvel
