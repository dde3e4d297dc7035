/*
 * Declares the stored form of a camera's settings and the component that applies it. The item's
 * initial values are also what a camera without a record is reset to, so changing one changes
 * both.
 */
#pragma once

#include "entity/components/rgui_com.h"
#include "platform/graphics/scene/camera.h"

namespace Quorvel {

struct CameraItem {
  std::string_view tag = "Untagged";
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{49 / 255.f, 77 / 255.f, 12 / 255.f, 0};
  // All 32 bits are set, so no layer is masked out.
  int32_t cullingMask = -1;
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;

  void Describe(RecordFields& f);
  void ApplyTo(Camera& camera) const;
  void ToClassic(ClassicNode& node) const;
};

/// Mirrors a camera, and sees to it that a destroyed one lets go of its render target.
class RGUICamera final : public RGUICom {
  ENGINE_OBJECT(RGUICamera, RGUICom);

 public:
  void Release() override { ClearTarget(); }
  void NoneReadInPool() override;
  // The block stores the record's switch before it has the component read, so IsEnabled is already
  // right here.
  void ReadInPool(int index) override { Apply(Record<CameraItem>(index), IsEnabled()); }
  void OnDestroyInNodeTree() override { ClearTarget(); }
  // Looked up afresh on each call, so there is no kept handle to retake.
  Camera* GetComponent() const override { return GetGameObject()->GetComponent<Camera>(); }

 private:
  void Apply(const CameraItem& item, bool enabled);
  void ClearTarget();
};

}  // namespace Quorvel
