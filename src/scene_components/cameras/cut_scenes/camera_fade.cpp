/*
 * Fades the whole screen out and back in by feeding a tweened number to a material that a render
 * pass applies. TriggerFade turns the component and its camera on and starts the tween, which
 * writes fadeProcess_; OnUpdate copies that into the material, and FadePass runs the image through
 * it. When the tween completes, Reset turns both off again. Enabling and disabling the component
 * is what registers and removes the pass.
 */
#include "scene_components/cameras/cut_scenes/camera_fade.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/property_id.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/tweens.h"
#include "render/core/pipeline_context.h"
#include "render/core/pipeline_util.h"
#include "render/features/features.h"

namespace Quorvel {
namespace {

const PropertyId kProcess = "_Process";

constexpr CameraTagFlag kAnyCamera =
    CameraTagFlag::Untagged | CameraTagFlag::MainCamera | CameraTagFlag::UICamera | CameraTagFlag::UISceneCamera;

}  // namespace

/// Runs the image through the fade's material once the fade's own camera has drawn. That camera draws into an
/// intermediate texture, so the image so far can be read.
class CameraFadeInAndOut::FadePass final : public IFeature, public IFeatureTrigger {
 public:
  explicit FadePass(const CameraFadeInAndOut& owner) : owner_(owner) {}

  std::string_view FeatureTypeName() const override { return "Quorvel.CameraFadeInAndOut"; }
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return AttributeFlag::Intermediate; }
  // The pass is registered for cameras of four tags, so this check narrows it to the fade's own
  // camera; without it other cameras would be faded too.
  bool OnCheckTrigger(PipelineContext& context) override {
    return owner_.selfCamera_ && context.camera.Get() == owner_.selfCamera_.Get();
  }
  void Execute(PassEvent, PipelineContext& context) override {
    Material* material = owner_.mat_.Get();
    // Until OnStart has made the material, or when no shader is set, the image passes through
    // unchanged.
    if (!material) return;
    const PooledCommandList commands("CameraFadeInAndOut");
    RenderPipelineUtil::ProcessImage(context, *commands, material, 0);
  }

  void SetRegistered(bool registered) {
    // Repeated calls with the same state are ignored, so the pass is never added twice or removed
    // without having been added.
    if (registered == registered_) return;
    registered_ = registered;
    if (registered) {
      Features::Instance().AddFeature(this, kAnyCamera, PassEvent::AfterRenderingTransparents, false, this, true);
    } else {
      Features::Instance().RemoveFeature(this);
    }
  }

 private:
  /// Which owns this pass.
  const CameraFadeInAndOut& owner_;
  bool registered_ = false;
};

CameraFadeInAndOut::CameraFadeInAndOut() : pass_(std::make_unique<FadePass>(*this)) {}
// Defined here, where FadePass is complete, because the unique_ptr in the header cannot delete a
// type that is only declared.
CameraFadeInAndOut::~CameraFadeInAndOut() = default;

void CameraFadeInAndOut::Describe(Fields& f) {
  f.Field("shader", shader);
  f.Field("time", time);
}

void CameraFadeInAndOut::OnCreate() {
  if (!instance_) {
    instance_ = this;
  } else {
    Log::Error("请不要重复实例化单例");
  }
  selfCamera_ = GetObject().GetComponent<Camera>();
  Reset();
}

void CameraFadeInAndOut::OnEnable() { pass_->SetRegistered(true); }
void CameraFadeInAndOut::OnDisable() { pass_->SetRegistered(false); }

void CameraFadeInAndOut::OnStart() {
  if (shader) mat_ = New<Material>(shader.Get());
}

void CameraFadeInAndOut::OnDestroy() {
  KillFadeTween();
  if (Material* material = mat_.Get()) DestroyImmediate(material);
  // Only the holder gives up the Instance, so destroying a duplicate leaves the first one in
  // place.
  if (instance_.Get() == this) instance_ = nullptr;
}

Material* CameraFadeInAndOut::GetMaterial() const { return mat_.Get(); }

void CameraFadeInAndOut::TriggerFade() {
  // This also resets, which turns the component and camera off, so it has to come before they are
  // turned on.
  KillFadeTween();
  SetEnabled(true);
  if (Camera* camera = selfCamera_.Get()) camera->SetEnabled(true);
  fadeProcess_ = 1;
  Tween& tween = Tweens::FromTo(1.f, 0.f, time, [self = Ref<CameraFadeInAndOut>(this)](float value) {
    if (self) self->fadeProcess_ = value;
  });
  // Two yoyo loops play the tween forward and then backward. With a time of 0.5, the value is 0.5
  // at 0.25 s, 0 at 0.5 s and 1 again at 1 s, when Reset runs. The callbacks hold a Ref, so they
  // do nothing once the component is gone.
  tween.SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).SetTarget(this).OnComplete([self = Ref(this)] {
    if (self) self->Reset();
  });
  tweener_ = &tween;
}

void CameraFadeInAndOut::KillFadeTween() {
  if (Tween* tween = std::exchange(tweener_, nullptr).Get()) tween->Kill(false);
  Reset();
}

void CameraFadeInAndOut::Reset() {
  fadeProcess_ = 1;
  SetEnabled(false);
  if (Camera* camera = selfCamera_.Get()) camera->SetEnabled(false);
}

void CameraFadeInAndOut::SetCameraDepth(float depth) {
  if (Camera* camera = selfCamera_.Get()) camera->depth = depth;
}

void CameraFadeInAndOut::OnUpdate() {
  if (Material* material = mat_.Get()) material->SetFloat(kProcess, fadeProcess_);
}

}  // namespace Quorvel
