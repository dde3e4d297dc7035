#pragma once

#include <memory>

#include "platform/objects/behaviour.h"

namespace Engine {
class Camera;
class Material;
class Shader;
class Tween;
}  // namespace Engine

namespace Quorvel {

/// A full-screen fade out and back in, for the end of a cut-scene: its material's "_Process" goes from 1 to 0 over
/// `time` seconds and back to 1 over as many, with the component and its camera on meanwhile. Once its camera has
/// drawn, the frame's image so far goes through the material, which draws the fade over it. The first one made is the
/// Instance.
class CameraFadeInAndOut final : public Behaviour {
  ENGINE_OBJECT(CameraFadeInAndOut, Behaviour);

 public:
  static CameraFadeInAndOut* Instance() { return instance_.Get(); }
  static void SetInstance(CameraFadeInAndOut* value) { instance_ = value; }

  /// Starts over from 1, killing a fade under way.
  void TriggerFade();
  void KillFadeTween();
  /// Back to 1, with the component and its camera off.
  void Reset();
  void SetCameraDepth(float depth);
  float FadeProcess() const { return fadeProcess_; }
  Material* GetMaterial() const;

  void Describe(Fields& f) override;

  CameraFadeInAndOut();
  ~CameraFadeInAndOut() override;

  Ref<Shader> shader;
  /// Of each half, in seconds.
  float time = 1;

 private:
  class FadePass;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  static inline Ref<CameraFadeInAndOut> instance_;

  Ref<Camera> selfCamera_;
  Ref<Material> mat_;
  Ref<Tween> tweener_;
  std::unique_ptr<FadePass> pass_;
  float fadeProcess_ = 1;
};

}  // namespace Quorvel
