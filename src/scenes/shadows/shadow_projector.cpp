/*
 * Places a projector on a light's axis through its target and keeps the projected shadow
 * registered with the render features while the component is enabled. OnCreate may fetch shared
 * materials, OnEnable makes or reuses the projection, OnLateUpdate moves the object, OnDisable
 * unregisters and OnDestroy frees. The light's direction is sampled by UpdateForward, on enabling
 * and when the override is set, and not every frame: a light that turns later needs another call.
 */
#include "scenes/shadows/shadow_projector.h"

#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/light.h"
#include "pools/materials/material_datas.h"
#include "render/features/features.h"
#include "scenes/streaming/scene_engine.h"

namespace Quorvel {
namespace {

// Compared with a squared length, so it stands for a length of 0.00001. The vector (0, 0.001, 0)
// squares to 0.000001 and counts as set.
constexpr float kUnset = 1e-10f;

bool IsUnset(Vector3 v) { return SquaredLength(v) < kUnset; }

}  // namespace

// The extra rotation is the right-hand factor, which applies it in the light's own frame; with the
// factors swapped it would turn about the world's axes. Forward is +Z, so an unturned light gives
// (0, 0, 1).
Vector3 ShadowProjectorLogic::LightForward(const Light& light, Vector3 rotation) {
  const Quaternion turned = IsUnset(rotation) ? light.GetTransform().Rotation()
                                              : light.GetTransform().Rotation() * Quaternion::Euler(rotation);
  return turned * Vector3{0, 0, 1};
}

Vector3 GetSceneLightForwardInAB() {
  const Light* light = RSceneEngine::GetHeroLight();
  return light ? ShadowProjectorLogic::LightForward(*light, RSceneEngine::GetShadowLightRotation()) : Vector3{};
}

Vector3 GetClassicSceneLightForward() {
  const SceneObject* main = SceneObject::Find("/Main");
  const SceneObject* heroLight = SceneObject::Find("/Main/Hero light");
  const Light* light = heroLight ? heroLight->GetComponent<Light>() : nullptr;
  // The hook is a plain function pointer that starts out null, so it is tested together with the
  // objects before it is called.
  if (!main || !light || !getClassicShadowLightRotation) return {};
  const std::optional<Vector3> rotation = getClassicShadowLightRotation(*main);
  return rotation ? ShadowProjectorLogic::LightForward(*light, *rotation) : Vector3{};
}

void ShadowProjectorLogic::SetLightForward(Vector3 direction) {
  overrideLightForward = direction;
  // The scene's direction is sampled again too, so that a zero override falls back to a fresh
  // lightForward and not to the one from the last enabling.
  UpdateForward();
}

// Hands the materials and the texture size to the projection. The setters and public fields only
// store their values, so a change on a live projector needs this call to take effect. Before the
// first EnableProjection there is nothing to update, and that method makes the call itself.
void ShadowProjectorLogic::UpdateCullingMask() {
  if (!projection_) return;
  if (projector_) projector_->material = shadowReceive;
  projection_->SetProjector(projector_.Get(), isReplaceShadow ? shadowCaster.Get() : nullptr, rtDimensionSize);
}

void ShadowProjectorLogic::EnableProjection(Projector* projector) {
  if (!projection_) projection_ = std::make_unique<QZShadowProject>();
  projector_ = projector;
  projection_->SetIsDraw(!isUIProjector);
  projection_->SetIsInTransparent(isUIProjector);
  UpdateCullingMask();
  projection_->SetIsInUI(isUIProjector);

  // First the shadow texture is drawn, then the receivers.
  Features& features = Features::Instance();
  // Camera and second event go with the flags given to the projection above: the interface camera
  // draws before its transparents, the main camera after its opaques.
  const CameraTagFlag camera = isUIProjector ? CameraTagFlag::UICamera : CameraTagFlag::MainCamera;
  features.AddFeature(projection_.get(), camera, PassEvent::BeforeEarlyDrawPass, true, nullptr, true);
  features.AddFeature(projection_.get(), camera,
                      isUIProjector ? PassEvent::BeforeRenderingTransparents : PassEvent::AfterRenderingOpaques, true,
                      nullptr, true);
  // An interface projector does not ask for the scene's light here; its lightForward stays as it
  // was until UpdateForward runs.
  if (!isUIProjector) UpdateForward();
}

void ShadowProjectorLogic::DisableProjection() {
  if (projection_) Features::Instance().RemoveFeature(projection_.get());
}

// Unregisters first, since the features were given a raw pointer that dies with the reset. A
// second call finds no projection and does nothing more.
void ShadowProjectorLogic::DisposeProjection() {
  DisableProjection();
  if (projection_) projection_->Dispose();
  projection_.reset();
  projector_ = nullptr;
}

// Leaves projection_ and projector_ alone, and gives no shared material back: it only clears the
// references and the ids.
void ShadowProjectorLogic::ResetShadowProjector() {
  target = nullptr;
  offset = 0;
  shadowCaster = shadowReceive = nullptr;
  shadowCasterMaterialId = shadowReceiveMatrialId = 0;
  isUIProjector = false;
  rtDimensionSize = RtDimensionSize::Full;
  overrideLightForward = lightForward = {};
  isReplaceShadow = true;
}

void ShadowProjectorLogic::Place(Transform& self) const {
  if (!target) return;
  const Vector3 direction = IsUnset(overrideLightForward) ? lightForward : overrideLightForward;
  const Vector3 at = target->Position();
  // With the target at (0, 1, 5), a direction of (0, 0, 1) and an offset of -10, the projector
  // goes to (0, 1, -5) and looks along +Z, as the light does. A positive offset would put it on
  // the far side, looking back.
  self.SetPosition(at + direction * offset);
  self.LookAt(at, target->Up());
}

void ShadowProjector::Describe(Fields& f) {
  f.Field("target", target);
  f.Field("offset", offset);
  f.Field("shadowCaster", shadowCaster);
  f.Field("shadowReceive", shadowReceive);
  f.Field("shadowCasterMaterialId", shadowCasterMaterialId);
  f.Field("shadowReceiveMatrialId", shadowReceiveMatrialId);
  f.Field("isUIProjector", isUIProjector);
  // The enum passes through an int32_t and is copied back afterwards, so that a value read into
  // the local reaches the member. lightForward is not described, because enabling works it out
  // again.
  auto percent = static_cast<int32_t>(rtDimensionSize);
  f.Field("rtDimensionSize", percent);
  rtDimensionSize = static_cast<RtDimensionSize>(percent);
  f.Field("overrideLightForward", overrideLightForward);
  f.Field("isReplaceShadow", isReplaceShadow);
}

Vector3 ShadowProjector::GetSceneLightForward() const {
  return SystemInfos::s_isAssetBundle ? GetSceneLightForwardInAB() : GetClassicSceneLightForward();
}

// An object of the package names its materials itself, with table ids of 0: it keeps them.
void ShadowProjector::OnCreate() {
  // One positive id is enough to have both materials fetched. OnDestroy releases by the same two
  // ids, so they must not change while holdsMaterials_ is true.
  if (!SystemInfos::s_isAssetBundle || (shadowCasterMaterialId <= 0 && shadowReceiveMatrialId <= 0)) return;
  holdsMaterials_ = true;
  shadowCaster = MaterialDatas::GetSharedMaterial(shadowCasterMaterialId);
  shadowReceive = MaterialDatas::GetSharedMaterial(shadowReceiveMatrialId);
}

void ShadowProjector::OnEnable() { EnableProjection(GetObject().GetComponent<Projector>()); }

void ShadowProjector::OnDestroy() {
  // The projection goes before the materials that it draws with are given back. The exchange below
  // then clears the flag, so each fetch is matched by one release at most.
  DisposeProjection();
  if (!std::exchange(holdsMaterials_, false)) return;
  MaterialDatas::ReleaseSharedMaterial(shadowCasterMaterialId);
  MaterialDatas::ReleaseSharedMaterial(shadowReceiveMatrialId);
}

}  // namespace Quorvel
