#pragma once

#include <functional>
#include <optional>

#include "entity/components/rgui_com.h"
#include "render/features/blur.h"

namespace Engine {
class RenderTexture;
class Volume;
}  // namespace Engine

namespace Quorvel {

class RGUIRawImage;

struct UICameraSnapshotF4Item {
  float gaussianMaxRadius = 1.5f;
  int32_t iteration = 1;
  /// In the source, the percentage of the screen's size.
  RtDimensionSize rtSise = RtDimensionSize::Percent30;

  void Describe(RecordFields& f);
};

/// Beside a camera: freezes a small, blurred picture of the scene for a window to use as its background, after which
/// the scripts may switch the main camera off.
class RGUIUICameraSnapshotF4 final : public RGUICom {
  ENGINE_OBJECT(RGUIUICameraSnapshotF4, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Shows the picture in `rawImage`. It is live until the second update from now.
  void SnapShot(RGUIRawImage& rawImage);
  /// Gives the picture's texture back, and ends a snapshot that is still being taken.
  void DelSnapShotImg();
  /// Called whenever a snapshot is done, if this is the main camera.
  void SetCloseMainCameraFunc(std::function<void()> callback) { tryCloseMainCamera_ = std::move(callback); }
  /// Whether the camera draws straight into the small texture while the snapshot is taken.
  void SetIsUseOverrideIntermediate(bool value);
  void SetSceneVolumeEnable(bool enabled);

  void Release() override;
  void ReadInPool(int index) override { item_ = Record<UICameraSnapshotF4Item>(index); }
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;

 private:
  void EnableBlurF4();
  void TryRemoveBlurF4();
  void EndOverrideIntermediate();

  UICameraSnapshotF4Item item_;
  bool isUseOverrideIntermediate_ = true;
  std::function<void()> tryCloseMainCamera_;
  Ref<Camera> camera_;
  Ref<Volume> uiVolume_;
  Ref<Volume> sceneVolume_;

  std::optional<BlurNewF4> blur_;
  Ref<RenderTexture> blurTexture_;
  bool enableBlur_ = false;
  /// Updates since the blur was switched on.
  int nextStopRender_ = 0;
};

}  // namespace Quorvel
