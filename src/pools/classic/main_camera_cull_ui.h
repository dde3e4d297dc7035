#pragma once

#include "platform/objects/behaviour.h"

namespace Quorvel {

/// On an override canvas, which belongs with the scene: makes it invisible while there is no main camera.
class MainCameraCullUI final : public Behaviour {
  ENGINE_OBJECT(MainCameraCullUI, Behaviour);

 public:
  /// Invisible in any case, from the next update on.
  void SetAllForceRenderingOff(bool value);

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  bool isCulling_ = false;
  bool forceRenderingOff_ = false;
  bool isDirty_ = false;
};

/// Puts a MainCameraCullUI on every override canvas of the classic windows.
class MainCamerCullUIs {
 public:
  static void Initialize();
  static void OnGameStop();
  static void SetAllForceRenderingOff(bool value);

  /// Filled by the root: the cameras are a higher layer's.
  static inline bool (*isMainCameraEnable)() = nullptr;
};

}  // namespace Quorvel
