#pragma once

#include <functional>
#include <optional>

#include "render/features/blur.h"

namespace Engine {
class Camera;
class RenderTexture;
class SceneObject;
class Volume;
}  // namespace Engine

namespace Quorvel {

struct CameraSnapshotSettings {
  float gaussianMaxRadius = 1.5f;
  int32_t iteration = 1;
  /// In the source, the percentage of the screen's size.
  RtDimensionSize rtSise = RtDimensionSize::Percent30;
};

/// A small, blurred picture of what a camera draws, frozen for a window to use as its background, after which the
/// scripts may switch the main camera off. Both snapshot components are shells around one of these.
class CameraSnapshot {
 public:
  /// Takes the camera, the blur and the volumes of `object`.
  void Awake(const SceneObject& object, const CameraSnapshotSettings& settings);
  /// The texture to show, live until the second update from now; null before Awake.
  RenderTexture* SnapShot();
  /// Gives the texture back, and ends a snapshot that is still being taken.
  void DelSnapShotImg();
  /// Whether the camera draws straight into the small texture while the snapshot is taken.
  void SetIsUseOverrideIntermediate(bool value);
  void SetSceneVolumeEnable(bool enabled);
  void Update();
  void Disable();
  void Destroy();
  /// Back to what a new one is.
  void Reset();

  const CameraSnapshotSettings& Settings() const { return settings_; }

  /// Called whenever a snapshot is done, if the camera is the main one.
  std::function<void()> tryCloseMainCamera;

 private:
  void EnableBlurF4();
  void TryRemoveBlurF4();
  void EndOverrideIntermediate();

  CameraSnapshotSettings settings_;
  bool isUseOverrideIntermediate_ = true;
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
