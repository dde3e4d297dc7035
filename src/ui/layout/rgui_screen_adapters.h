#pragma once

#include "ui/controls/rgui_updating.h"

namespace Quorvel {

class RGUICanvasScaler;
class RGUIRawImage;

struct ResolutionAdapterItem {
  LinkId canvasScaler = kNoLink;

  void Describe(RecordFields& f) { f.Link("canvasScaler", canvasScaler); }
};

/// Makes a canvas scaler, the linked one or its own node's, go by height on a screen wider than its reference and by
/// width on any other. It decides once, when it awakes.
class RGUIResolutionAdapter : public RGUICom {
  ENGINE_OBJECT(RGUIResolutionAdapter, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void AdaptResolution();

  void Release() override;
  void ReadInPool(int index) override { item_ = Record<ResolutionAdapterItem>(index); }
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override { AdaptResolution(); }

 private:
  ResolutionAdapterItem item_;
  Ref<RGUICanvasScaler> scaler_;
};

struct ResolutionImageAdapterItem {
  LinkId rawImage = kNoLink;
  /// Shrinks a larger picture too.
  bool isLimitScale = false;

  void Describe(RecordFields& f);
};

/// Stretches over its parent, and scales a raw image, in proportion, until that covers it.
class RGUIResolutionImageAdapter : public RGUIUpdating {
  ENGINE_OBJECT(RGUIResolutionImageAdapter, RGUIUpdating);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void AdaptResolution();

  void Release() override;
  void ReadInPool(int index) override { item_ = Record<ResolutionImageAdapterItem>(index); }
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnUpdate() override { AdaptResolution(); }

 private:
  ResolutionImageAdapterItem item_;
  Ref<RGUIRawImage> rawImage_;
};

/// Shrinks its node to the device's safe area. All adapters share the reference resolution of the first canvas scaler
/// that one of them finds, and the last safe area that the device reported.
class RGUISafeAreaAdpater : public RGUICom {
  ENGINE_OBJECT(RGUISafeAreaAdpater, RGUICom);

 public:
  /// The object's adapter, added if need be.
  static RGUISafeAreaAdpater* Bind(SceneObject& go);
  /// Back to the state at process start.
  static void ForgetScreen();

  /// Asks the device again, and follows it if the safe area has changed.
  void AdjustSafeArea();
  void AdjustLayout();

  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
};

}  // namespace Quorvel
