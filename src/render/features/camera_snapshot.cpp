/*
 * Takes a blurred picture of the camera's image by registering a blur with Features for a short
 * while. SnapShot gets the texture and switches the blur on, and Update switches it off again,
 * after which the picture stays in the texture until DelSnapShotImg gives it back. The flag
 * enableBlur_ says whether the blur is registered; switching on or off swaps it first, so a
 * repeated call does nothing. Awake has to come before SnapShot, as it creates the blur.
 */
#include "render/features/camera_snapshot.h"

#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/volume.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features.h"

namespace Quorvel {
namespace {

constexpr int kDepthBits = 16;
constexpr int kUpdatesPerSnapshot = 2;

void SetOverrideIntermediate(RenderTexture* texture) {
  if (RenderTarget* target = RenderTarget::Instance()) target->SetOverrideIntermediate(texture);
}

void SetVolumeEnabled(Ref<Volume> volume, bool enabled) {
  if (volume) volume->SetEnabled(enabled);
}

}  // namespace

void CameraSnapshot::Awake(const SceneObject& object, const CameraSnapshotSettings& settings) {
  settings_ = settings;
  camera_ = object.GetComponent<Camera>();
  blur_.emplace(object.Tag());
  blur_->SetValueAll(settings_.gaussianMaxRadius, settings_.iteration);
  const SceneObject* uiCamera = SceneObject::Find("GameRoot/UICamera");
  uiVolume_ = uiCamera ? uiCamera->GetComponent<Volume>() : nullptr;
  sceneVolume_ = object.GetComponent<Volume>();
}

RenderTexture* CameraSnapshot::SnapShot() {
  if (!blur_) return nullptr;  // Its object has never been active.
  // A texture still held is used again, so a later snapshot overwrites the same picture.
  if (!blurTexture_) {
    const Vector2Int size = RenderTextures::GetRenderTextureSize(settings_.rtSise);
    blurTexture_ = RenderTextures::GetTemporary(size.x, size.y, kDepthBits);
  }
  SetVolumeEnabled(uiVolume_, true);
  EnableBlurF4();
  return blurTexture_.Get();
}

void CameraSnapshot::DelSnapShotImg() {
  // The blur must not go on drawing into a texture that the pool may lend to another.
  TryRemoveBlurF4();
  // The member is emptied before the release, so a second call finds null and cannot release the
  // texture twice.
  if (RenderTexture* texture = std::exchange(blurTexture_, nullptr).Get()) RenderTextures::ReleaseTemporary(texture);
}

void CameraSnapshot::SetIsUseOverrideIntermediate(bool value) {
  isUseOverrideIntermediate_ = value;
  // Switching off acts at once, even during a snapshot; switching on waits for the next
  // EnableBlurF4.
  if (!value) EndOverrideIntermediate();
}

void CameraSnapshot::SetSceneVolumeEnable(bool enabled) { SetVolumeEnabled(sceneVolume_, enabled); }

void CameraSnapshot::EnableBlurF4() {
  // A call during a running snapshot returns here and does not restart the count.
  if (std::exchange(enableBlur_, true)) return;
  nextStopRender_ = 0;
  if (isUseOverrideIntermediate_) SetOverrideIntermediate(blurTexture_.Get());
  blur_->isUseOverrideIntermediate = isUseOverrideIntermediate_;
  blur_->SetOverrideDestRt(blurTexture_.Get(), settings_.rtSise);
  Features::Instance().AddFeature(&*blur_, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents,
                                  /*isExecuteInEditMode=*/false, nullptr, /*ignoreQualityCheck=*/true);
}

void CameraSnapshot::TryRemoveBlurF4() {
  if (!std::exchange(enableBlur_, false)) return;
  EndOverrideIntermediate();
  Features::Instance().RemoveFeature(&*blur_);
}

void CameraSnapshot::EndOverrideIntermediate() {
  SetOverrideIntermediate(nullptr);
  if (blur_) blur_->isUseOverrideIntermediate = false;
}

void CameraSnapshot::Update() {
  // The count rises only while the blur is on and the camera exists: the first update makes it 1
  // and returns, the second makes it 2 and goes on.
  if (!enableBlur_ || !camera_ || ++nextStopRender_ < kUpdatesPerSnapshot) return;
  TryRemoveBlurF4();
  if (camera_->GetObject().Tag() != "MainCamera") return;
  // The call runs on a copy, because the callback may call Reset or assign tryCloseMainCamera,
  // which would destroy the function while it runs.
  if (const auto callback = tryCloseMainCamera) callback();
}

void CameraSnapshot::Disable() {
  // The texture is kept here, unlike in Destroy, so a finished picture can still be shown.
  TryRemoveBlurF4();
  SetVolumeEnabled(uiVolume_, false);
}

void CameraSnapshot::Destroy() {
  DelSnapShotImg();
  SetVolumeEnabled(uiVolume_, false);
}

void CameraSnapshot::Reset() {
  // This has to come before blur_ is reset, because removing the blur from Features needs the
  // object.
  DelSnapShotImg();
  blur_.reset();
  settings_ = {};
  isUseOverrideIntermediate_ = true;
  tryCloseMainCamera = nullptr;
  camera_ = nullptr;
  uiVolume_ = sceneVolume_ = nullptr;
}

}  // namespace Quorvel
