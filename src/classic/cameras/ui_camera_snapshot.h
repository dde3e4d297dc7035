#pragma once

#include <functional>

#include "platform/objects/behaviour.h"
#include "render/features/camera_snapshot.h"

namespace Engine {
class RawImage;
}

namespace Quorvel {

/// On a camera's object: freezes a small, blurred picture of the scene in a classic raw image, as the entity
/// snapshot does, after which the scripts may switch the main camera off.
class UICameraSnapshotF4 final : public Behaviour {
  ENGINE_OBJECT(UICameraSnapshotF4, Behaviour);

 public:
  void SnapShot(RawImage& rawImage);
  void DelSnapShotImg() { snapshot_.DelSnapShotImg(); }
  void SetCloseMainCameraFunc(std::function<void()> callback) { snapshot_.tryCloseMainCamera = std::move(callback); }
  void SetIsUseOverrideIntermediate(bool value);
  void SetSceneVolumeEnable(bool enabled) { snapshot_.SetSceneVolumeEnable(enabled); }

  void Describe(Fields& f) override;
  /// What the template stores, before the component wakes.
  void SetSettings(const CameraSnapshotSettings& settings) { settings_ = settings; }
  /// As the template gave them, once the component has woken.
  const CameraSnapshotSettings& Settings() const { return snapshot_.Settings(); }
  bool IsUseOverrideIntermediate() const { return isUseOverrideIntermediate_; }

 private:
  void OnCreate() override;
  void OnUpdate() override { snapshot_.Update(); }
  void OnDisable() override { snapshot_.Disable(); }
  void OnDestroy() override { snapshot_.Destroy(); }

  bool isUseOverrideIntermediate_ = true;
  CameraSnapshotSettings settings_;
  CameraSnapshot snapshot_;
};

}  // namespace Quorvel
