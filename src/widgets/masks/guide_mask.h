#pragma once

#include "platform/objects/behaviour.h"

namespace Engine {

class Camera;
class Material;
class RectTransform;
class RenderTexture;

/// A tutorial's spotlight: the material of the image on its object darkens the screen but for a hole, which starts
/// wide and shrinks onto `uiRect`. The shader reads "_Radius" and two centres, in fractions of `rootRect`. On a camera,
/// the camera's picture goes to its target through the material instead, which then has to be set.
class GuideMask final : public Behaviour {
  ENGINE_OBJECT(GuideMask, Behaviour);

 public:
  /// The one that woke last.
  static GuideMask* Instance();
  /// The hole's first radius.
  static constexpr float kRadius = 2;

  float ChangeSpeed = 1;
  /// Scales the speed down near the end.
  float Acceleration = 0;
  /// Real seconds before the hole shrinks.
  float waitTime = 0.8f;
  Ref<RectTransform> uiRect;
  Ref<Camera> cam;
  Ref<RectTransform> rootRect;

  /// Starts the shrinking hole, at once or as soon as the material is known.
  void DoChangeEffect();
  Material* GetMaterial() const;
  void SetMaterial(Material* material);
  void Describe(Fields& f) override;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  Routine ChangeEffect();
  void BeginCamera(Camera& camera);
  void EndCamera(Camera& camera);
  void RestoreCameraTarget(Camera& camera);

  Ref<Material> ma_;
  /// While its camera draws: the texture it draws into instead, and the target it had.
  Ref<RenderTexture> cameraImage_;
  Ref<RenderTexture> cameraTarget_;
  float count_ = 0;
  bool isPlay_ = false;
};

}  // namespace Engine
