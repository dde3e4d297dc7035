#pragma once

#include <functional>

#include "entity/components/rgui_com.h"
#include "foundation/cameras/camera_shaker.h"

namespace Quorvel {

struct CameraShakeItem {
  static constexpr std::string_view kPoolName = "RGUICameraShakeComDataPool";

  std::vector<LinkId> cameraLinkIds;
  ShakeSettings settings{.numberOfShakes = 0,
                         .shakeAmount = {},
                         .rotationAmount = {},
                         .distance = 0,
                         .speed = 0,
                         .decay = 0,
                         .guiShakeModifier = 0,
                         .multiplyByTimeScale = false};

  void Describe(RecordFields& f);
};

/// Shakes the cameras of the linked nodes (or its own, or the main one) through their views. The component that woke
/// last serves the static Shake and CancelShake.
class RGUICameraShake final : public RGUICom {
  ENGINE_OBJECT(RGUICameraShake, RGUICom);

 public:
  /// Null when there is none.
  static RGUICameraShake* Instance() { return instance_.Get(); }

  /// With no settings, its own. `onEnd` runs once for each camera that shook.
  static void Shake(const std::function<void()>& onEnd = nullptr);
  static void Shake(const ShakeSettings& settings, const std::function<void()>& onEnd = nullptr);
  static void CancelShake();
  static void CancelShake(float seconds);

  const ShakeSettings& Settings() const { return item_.settings; }
  CameraShaker& Shaker() { return shaker_; }

  void Release() override;
  void ReadInPool(int index) override { item_ = Record<CameraShakeItem>(index); }
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override { instance_ = this; }
  void OnEnableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  static inline Ref<RGUICameraShake> instance_;

  CameraShakeItem item_;
  CameraShaker shaker_;
};

}  // namespace Quorvel
