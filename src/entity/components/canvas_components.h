#pragma once

#include "entity/components/rgui_com.h"
#include "entity/data/rgui_core.h"
#include "platform/canvas/canvas.h"

namespace Engine {
class CanvasGroup;
}

namespace Quorvel {

/// Stores nothing.
struct CanvasRendererItem {
  void ToClassic(ClassicNode& node) const;
};

/// Leaves the canvas renderer blank for the pooled object's next life.
class RGUICanvasRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUICanvasRenderer, RGUICom);

 public:
  void Release() override;
  void NoneReadInPool() override;
  Component* GetComponent() const override;
};

struct CanvasItem {
  bool overrideSorting = false;
  int32_t sortingOrder = 0;
  uint8_t additionalShaderChannels = CanvasChannels::None;
  /// Counts on a root canvas only. A value without a name leaves the mode as it is.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  LinkId camera = kNoLink;

  void Describe(RecordFields& f);
  void ApplyTo(Canvas& canvas) const;
  void ToClassic(ClassicNode& node) const;
};

/// Mirrors a canvas, and gives it its sorting once more when it first finds itself nested.
class RGUICanvas final : public RGUICom {
  ENGINE_OBJECT(RGUICanvas, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// The interface camera, which a window's base view draws through unless it links a camera of its own.
  static inline Camera* (*uiCamera)() = nullptr;

  /// Each writes both values to the canvas.
  void SetOverrideSorting(bool value);
  void SetSortingOrder(int value);

  void Release() override;
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;
  Canvas* GetComponent() const override;

 private:
  void ApplySorting();

  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  LinkId cameraLinkId_ = kNoLink;
};

struct CanvasGroupItem {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Describe(RecordFields& f);
  void ApplyTo(CanvasGroup& group) const;
  void ToClassic(ClassicNode& node) const;
};

class RGUICanvasGroup final : public RGUICom {
  ENGINE_OBJECT(RGUICanvasGroup, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// The group's values as they are now.
  bool IsBlocksRaycasts() const;
  bool IsIgnoreParentGroups() const;

  void NoneReadInPool() override { Apply({}); }
  void ReadInPool(int index) override { Apply(Record<CanvasGroupItem>(index)); }
  Component* GetComponent() const override;

 private:
  CanvasGroup* Group() const;
  void Apply(const CanvasGroupItem& item);
};

struct CanvasScalerItem {
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;
  /// Stored, but nothing acts on it.
  bool isResolutionAdapter = false;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// What either scaler takes from the record.
  template <class Scaler>
  void ApplyTo(Scaler& scaler) const {
    scaler.referenceResolution = referenceResolution;
    scaler.matchWidthOrHeight = matchWidthOrHeight;
  }
};

/// Keeps the scale factor of its node's canvas in step with the screen, if that is a root canvas.
class RGUICanvasScaler final : public RGUICom {
  ENGINE_OBJECT(RGUICanvasScaler, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  // Both take effect before the canvases next draw.
  Vector2 referenceResolution;
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0;

  Canvas* GetCanvas() const { return node->canvas.Get(); }
  /// Applies the settings now.
  void HandleScaleWithScreenSize();
  /// Both write only what differs from what they wrote last, so a value that another writes on the canvas stays.
  void SetScaleFactor(float scaleFactor);
  void SetReferencePixelsPerUnit(float value);

  void Release() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnPreWillRenderCanvases() override;

 private:
  float prevScaleFactor_ = 0;
  /// Until the node's rectangle has a size, every factor is written, and nudged first to make the canvas rebuild.
  bool forceUpdateScaler_ = true;
  float prevReferencePixelsPerUnit_ = RGUICore::pixelPixelsPerUnit;
};

}  // namespace Quorvel
