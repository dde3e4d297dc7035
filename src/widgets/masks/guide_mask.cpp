/*
 * Shrinks a hole in a mask material around a target element, one step a frame. On an object with a
 * camera it also redirects that camera into a temporary texture and copies the result to the real
 * target through the same material. The two halves share only ma_, which comes from SetMaterial,
 * the stored field or the object's Image.
 */
#include "widgets/masks/guide_mask.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/image.h"

namespace Engine {
namespace {

// Each new mask replaces the previous one here, so Instance gives the latest created.
Ref<GuideMask> instance;

const PropertyId kRadiusId = "_Radius";
const PropertyId kCenterX = "_Center_X", kCenterY = "_Center_Y", kCenterXR = "_Center_XR", kCenterYR = "_Center_YR";
constexpr float kLongestStep = 0.03f;
constexpr float kSlowest = 0.05f;
constexpr float kNearTheEnd = 0.25f;

}  // namespace

GuideMask* GuideMask::Instance() { return instance.Get(); }

void GuideMask::OnCreate() { instance = this; }

Material* GuideMask::GetMaterial() const { return ma_.Get(); }

void GuideMask::SetMaterial(Material* material) { ma_ = material; }

void GuideMask::OnStart() {
  if (ma_) return;
  const Image* image = GetObject().GetComponent<Image>();
  Material* material = image ? image->GetMaterial() : nullptr;
  // The default material counts as none here, so the effect does not write its properties to a
  // material that other graphics use.
  if (!material || material == &Graphic::DefaultGraphicMaterial()) return Log::Error("Can not find GuideMaskShader!");
  ma_ = material;
  // Plays a request that DoChangeEffect noted while there was no material; the exchange clears it,
  // so it plays once.
  if (std::exchange(isPlay_, false)) StartRoutine(ChangeEffect());
}

void GuideMask::OnEnable() {
  if (!GetObject().GetComponent<Camera>()) return;
  // The handlers hold a reference that they test before use, and `this` is the owner by which
  // OnDisable removes them.
  const Ref<GuideMask> self = this;
  Graphics::OnBeginCamera().Add(
      [self](Camera& camera) {
        if (self) self->BeginCamera(camera);
      },
      this);
  Graphics::OnEndCamera().Add(
      [self](Camera& camera) {
        if (self) self->EndCamera(camera);
      },
      this);
}

void GuideMask::OnDisable() {
  Graphics::OnBeginCamera().RemoveOwner(this);
  Graphics::OnEndCamera().RemoveOwner(this);
  Camera* camera = GetObject().GetComponent<Camera>();
  if (!camera || !cameraImage_) return;
  // Copied because RestoreCameraTarget clears cameraImage_. This path matters when the object is
  // disabled between the begin and the end of its camera, which would otherwise keep drawing into
  // the temporary texture.
  const Ref<RenderTexture> image = cameraImage_;
  RestoreCameraTarget(*camera);
  RenderTexture::ReleaseTemporary(image.Get());
}

// The camera draws into a texture of its own, which its end copies to the real target through the material.
void GuideMask::BeginCamera(Camera& camera) {
  // The events arrive for other cameras too. If an image is already held, a second pass would save
  // the temporary texture as the real target.
  if (&camera.GetObject() != &GetObject() || !ma_ || cameraImage_) return;
  RenderTexture* target = camera.targetTexture.Get();
  RenderTextureDescriptor descriptor =
      target ? target->Descriptor() : RenderTextureDescriptor{.width = Screen::Width(), .height = Screen::Height()};
  // At least 24 bits, so the scene is still depth-tested when the real target has less or no
  // depth.
  descriptor.depthBufferBits = std::max(descriptor.depthBufferBits, 24);
  cameraTarget_ = target;
  cameraImage_ = RenderTexture::GetTemporary(descriptor);
  camera.targetTexture = cameraImage_;
}

void GuideMask::EndCamera(Camera& camera) {
  if (&camera.GetObject() != &GetObject() || !cameraImage_) return;
  const Ref<RenderTexture> image = cameraImage_;
  // Must precede the next line, which reads the real target back from the camera.
  RestoreCameraTarget(camera);
  RenderTexture* target = camera.targetTexture.Get();
  // The picture as it is, and the mask over it as it lies over a window: dark but for the hole. A material that
  // reads its source itself simply covers the copy.
  Graphics::Blit(image.Get(), target);
  if (Material* material = ma_.Get()) Graphics::Blit(image.Get(), target, material);
  RenderTexture::ReleaseTemporary(image.Get());
}

void GuideMask::RestoreCameraTarget(Camera& camera) {
  if (!cameraImage_) return;
  // A target that someone else set in the meantime is kept.
  if (camera.targetTexture == cameraImage_) camera.targetTexture = cameraTarget_;
  cameraImage_ = nullptr;
  cameraTarget_ = nullptr;
}

void GuideMask::DoChangeEffect() {
  if (!ma_) {
    isPlay_ = true;
    return;
  }
  StartRoutine(ChangeEffect());
}

Routine GuideMask::ChangeEffect() {
  if (!ma_) co_return;
  ma_->SetFloat(kRadiusId, kRadius);
  // With no element to surround, the hole stays at its starting radius and the routine ends two
  // frames later.
  if (!rootRect || !uiRect || !cam) {
    co_await NextFrame{};
    co_await NextFrame{};
    co_return;
  }
  for (const PropertyId& id : {kCenterX, kCenterY, kCenterXR, kCenterYR}) ma_->SetFloat(id, 0.5f);
  const Vector2 root = rootRect->Size();
  const float pro = root.x / root.y;
  co_await RealSeconds{waitTime};

  float speed = ChangeSpeed;
  // Tested again because the objects may have been destroyed during the wait.
  if (!ma_ || !rootRect || !uiRect || !cam) co_return;
  const Vector2 element = uiRect->Size();
  // Sizes are fractions of the root and are measured once, whereas the position is read in each
  // frame: the hole follows an element that moves, not one that is resized.
  const float uiW = element.x / root.x, uiH = element.y / root.y;
  const bool isWide = element.x > element.y;
  const float a = isWide ? uiH : uiW, b = isWide ? uiW : uiH;
  // The distances from a corner of an a by b box to two points on its long axis, each a/2 from an
  // end, added together. For a = 0.1 and b = 0.2 that is 0.0707 + 0.1581 = 0.2288.
  const float rmin = std::sqrt(a * a / 2) + std::sqrt(a * a / 2 + b * b - a * b);
  count_ = kRadius;

  while (ma_ && rootRect && uiRect && cam) {
    const float r = ma_->GetFloat(kRadiusId);
    if (r <= rmin) {
      co_await NextFrame{};
      co_return;
    }
    const Vector3 screen = cam->WorldToScreenPoint(uiRect->Position());
    const Vector2 p =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rootRect, screen.XY(), cam.Get()).value_or(Vector2{});
    const Vector2 pivot = uiRect->Pivot();
    // Goes from the pivot to the element's middle, then to a fraction of the root, taking local 0
    // as the root's centre. With p.x 100, pivot 0, width 400 and root width 2000, this is 1300 /
    // 2000 = 0.65.
    const float cx = (p.x + (0.5f - pivot.x) * element.x + root.x / 2) / root.x;
    const float cy = (p.y + (0.5f - pivot.y) * element.y + root.y / 2) / root.y;
    if (isWide) {
      // The two centres sit half the element's height in from its ends; dividing by pro turns a
      // fraction of height into one of width. In a 2000 x 1000 root, a 400 x 100 element centred
      // at 0.5 gets 0.425 and 0.575.
      ma_->SetFloat(kCenterX, cx - uiW / 2 + uiH / 2 / pro);
      ma_->SetFloat(kCenterXR, cx + uiW / 2 - uiH / 2 / pro);
      ma_->SetFloat(kCenterY, cy);
      ma_->SetFloat(kCenterYR, cy);
    } else {
      ma_->SetFloat(kCenterX, cx);
      ma_->SetFloat(kCenterXR, cx);
      ma_->SetFloat(kCenterY, cy - uiH / 2 + pro * uiW / 2);
      ma_->SetFloat(kCenterYR, cy + uiH / 2 - pro * uiW / 2);
    }
    // Applied again in each frame of the last stretch, so the change compounds, but the speed does
    // not fall below kSlowest.
    if (count_ - rmin <= kNearTheEnd) speed = std::max(speed * Acceleration, kSlowest);
    // The step uses the fixed time step, not the time the frame took, so the number of frames is
    // the same at any frame rate.
    const float next = r - speed * std::min(Time::kFixedDeltaTime, kLongestStep);
    count_ = next;
    // Stops exactly at rmin, which the test at the top of the loop then sees in the next frame.
    ma_->SetFloat(kRadiusId, std::max(next, rmin));
    co_await NextFrame{};
  }
}

void GuideMask::Describe(Fields& f) {
  f.Field("ma", ma_);
  f.Field("ChangeSpeed", ChangeSpeed);
  f.Field("Acceleration", Acceleration);
  f.Field("waitTime", waitTime);
}

}  // namespace Engine
