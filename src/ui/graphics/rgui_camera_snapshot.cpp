#include "ui/graphics/rgui_camera_snapshot.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/volume.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features.h"
#include "ui/graphics/images/rgui_raw_image.h"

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

void UICameraSnapshotF4Item::Describe(RecordFields& f) {
  f.Field("gaussianMaxRadius", gaussianMaxRadius);
  f.Field("iteration", iteration);
  f.As<uint8_t>("rtSise", rtSise);
}

void RGUIUICameraSnapshotF4::OnAwakeInNodeTree() {
  const SceneObject& object = *GetGameObject();
  camera_ = object.GetComponent<Camera>();
  blur_.emplace(object.Tag());
  blur_->SetValueAll(item_.gaussianMaxRadius, item_.iteration);
  const SceneObject* uiCamera = SceneObject::Find("GameRoot/UICamera");
  uiVolume_ = uiCamera ? uiCamera->GetComponent<Volume>() : nullptr;
  sceneVolume_ = object.GetComponent<Volume>();
}

void RGUIUICameraSnapshotF4::SnapShot(RGUIRawImage& rawImage) {
  if (!blur_) return;  // Its object has never been active.
  if (!blurTexture_) {
    const Vector2Int size = RenderTextures::GetRenderTextureSize(item_.rtSise);
    blurTexture_ = RenderTextures::GetTemporary(size.x, size.y, kDepthBits);
  }
  SetVolumeEnabled(uiVolume_, true);
  EnableBlurF4();
  rawImage.SetTexture(blurTexture_.Get());
}

void RGUIUICameraSnapshotF4::DelSnapShotImg() {
  // The blur must not go on drawing into a texture that the pool may lend to another.
  TryRemoveBlurF4();
  if (RenderTexture* texture = std::exchange(blurTexture_, nullptr).Get()) RenderTextures::ReleaseTemporary(texture);
}

void RGUIUICameraSnapshotF4::SetIsUseOverrideIntermediate(bool value) {
  isUseOverrideIntermediate_ = value;
  if (!value) EndOverrideIntermediate();
}

void RGUIUICameraSnapshotF4::SetSceneVolumeEnable(bool enabled) { SetVolumeEnabled(sceneVolume_, enabled); }

void RGUIUICameraSnapshotF4::EnableBlurF4() {
  if (std::exchange(enableBlur_, true)) return;
  nextStopRender_ = 0;
  if (isUseOverrideIntermediate_) SetOverrideIntermediate(blurTexture_.Get());
  blur_->isUseOverrideIntermediate = isUseOverrideIntermediate_;
  blur_->SetOverrideDestRt(blurTexture_.Get(), item_.rtSise);
  Features::Instance().AddFeature(&*blur_, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents,
                                  /*isExecuteInEditMode=*/false, nullptr, /*ignoreQualityCheck=*/true);
}

void RGUIUICameraSnapshotF4::TryRemoveBlurF4() {
  if (!std::exchange(enableBlur_, false)) return;
  EndOverrideIntermediate();
  Features::Instance().RemoveFeature(&*blur_);
}

void RGUIUICameraSnapshotF4::EndOverrideIntermediate() {
  SetOverrideIntermediate(nullptr);
  if (blur_) blur_->isUseOverrideIntermediate = false;
}

void RGUIUICameraSnapshotF4::OnUpdate() {
  if (!enableBlur_ || !camera_ || ++nextStopRender_ < kUpdatesPerSnapshot) return;
  TryRemoveBlurF4();
  if (camera_->GetObject().Tag() != "MainCamera") return;
  if (const auto callback = tryCloseMainCamera_) callback();
}

void RGUIUICameraSnapshotF4::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }

void RGUIUICameraSnapshotF4::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  TryRemoveBlurF4();
  SetVolumeEnabled(uiVolume_, false);
}

void RGUIUICameraSnapshotF4::OnDestroyInNodeTree() {
  DelSnapShotImg();
  SetVolumeEnabled(uiVolume_, false);
}

void RGUIUICameraSnapshotF4::Release() {
  DelSnapShotImg();
  blur_.reset();
  item_ = {};
  isUseOverrideIntermediate_ = true;
  tryCloseMainCamera_ = nullptr;
  camera_ = nullptr;
  uiVolume_ = sceneVolume_ = nullptr;
}

void RGUIUICameraSnapshotF4::GetInspectorInfo(InspectorRows& rows) const {
  const int size = static_cast<int>(item_.rtSise);
  rows.Float("gaussianMaxRadius", item_.gaussianMaxRadius);
  rows.Int("iteration", item_.iteration);
  rows.Enum("rtSise", size == 100                                ? std::string("Full")
                      : size % 10 == 0 && size > 0 && size < 100 ? fmt::format("Percent{}", size)
                                                                 : std::to_string(size));
}

}  // namespace Quorvel
