#pragma once

#include <functional>
#include <optional>

#include "entity/components/rgui_com.h"
#include "render/features/camera_snapshot.h"

namespace Engine {
class RenderTexture;
class Volume;
}  // namespace Engine

namespace Quorvel {

class ClassicNode;
class RGUIRawImage;

struct UICameraSnapshotF4Item : CameraSnapshotSettings {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
  /// The classic snapshot, which the classic layer fills in.
  static inline void (*toClassic)(const UICameraSnapshotF4Item& item, ClassicNode& node) = nullptr;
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
  void SetCloseMainCameraFunc(std::function<void()> callback) { snapshot_.tryCloseMainCamera = std::move(callback); }
  /// Whether the camera draws straight into the small texture while the snapshot is taken.
  void SetIsUseOverrideIntermediate(bool value) { snapshot_.SetIsUseOverrideIntermediate(value); }
  void SetSceneVolumeEnable(bool enabled) { snapshot_.SetSceneVolumeEnable(enabled); }

  void Release() override;
  void ReadInPool(int index) override { item_ = Record<UICameraSnapshotF4Item>(index); }
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override { snapshot_.Update(); }

 private:
  UICameraSnapshotF4Item item_;
  CameraSnapshot snapshot_;
};

}  // namespace Quorvel
