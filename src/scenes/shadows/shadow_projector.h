#pragma once

#include <optional>

#include <memory>

#include "platform/objects/behaviour.h"
#include "render/shadows/projection.h"

namespace Engine {
class Light;
}

namespace Quorvel {

/// Keeps a projector on the light's axis through a target, looking at it, and owns the projected shadow that the
/// pipeline draws from it: for the main camera, or for the interface camera. Classic and entity shells derive from it,
/// and say where the scene's light comes from.
class ShadowProjectorLogic {
 public:
  /// The direction in which a light shines once turned by `rotation` (Euler angles) about its own axes. The light's
  /// own rotation is left as it is.
  static Vector3 LightForward(const Light& light, Vector3 rotation);

  void SetTarget(Transform* value) { target = value; }
  void SetIsReplaceShadow(bool value) { isReplaceShadow = value; }
  /// A zero direction hands back to the scene's.
  void SetLightForward(Vector3 direction);
  void UpdateForward() { lightForward = GetSceneLightForward(); }
  void UpdateCullingMask();

  Ref<Transform> target;
  float offset = 0;
  Ref<Material> shadowCaster;
  Ref<Material> shadowReceive;
  int32_t shadowCasterMaterialId = 0;
  int32_t shadowReceiveMatrialId = 0;
  bool isUIProjector = false;
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
  Vector3 overrideLightForward;
  Vector3 lightForward;
  bool isReplaceShadow = true;

  const QZShadowProject* GetProjection() const { return projection_.get(); }

 protected:
  ShadowProjectorLogic() = default;
  ~ShadowProjectorLogic() = default;

  /// Makes the projection on the first call, and registers it twice with the features.
  void EnableProjection(Projector* projector);
  void DisableProjection();
  /// Gives the shadow texture back.
  void DisposeProjection();
  /// After DisposeProjection: the settings of a new one.
  void ResetShadowProjector();
  /// Every frame, after everything else has moved.
  void Place(Transform& self) const;
  /// Zero when the scene has no light to cast shadows with.
  virtual Vector3 GetSceneLightForward() const = 0;

 private:
  Ref<Projector> projector_;
  std::unique_ptr<QZShadowProject> projection_;
};

/// The shadow light rotation of the classic scene whose root is `main`, if the root carries the scene's optimiser. The
/// classic layer fills it.
inline std::optional<Vector3> (*getClassicShadowLightRotation)(const SceneObject& main) = nullptr;

/// The streamed map's hero light, turned by its shadow light rotation; zero without one. The entity projector's light,
/// and the classic one's in asset-bundle mode.
Vector3 GetSceneLightForwardInAB();
/// The classic scene's "Main/Hero light", turned by the rotation that "Main" carries; zero without them.
Vector3 GetClassicSceneLightForward();

/// The classic shell: sits on an object with a projector. In asset-bundle mode its materials come from the table.
class ShadowProjector final : public Behaviour, public ShadowProjectorLogic {
  ENGINE_OBJECT(ShadowProjector, Behaviour);

 public:
  void Describe(Fields& f) override;
  Vector3 GetSceneLightForward() const override;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { DisableProjection(); }
  void OnDestroy() override;
  void OnLateUpdate() override { Place(GetTransform()); }

  bool holdsMaterials_ = false;
};

}  // namespace Quorvel
