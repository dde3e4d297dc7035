/*
 * Turns pointer positions into circular stamps on a private copy of the image's texture and counts
 * the pixels changed. Presses, releases and drags all go through PixelAt and Stamp, after which
 * RefreshErasePercent compares the share with the threshold. Finish is reached from there or from
 * the fade in OnUpdate, and isFinish_ then blocks further strokes until ResetShow.
 */
#include "widgets/masks/erase_handler.h"

#include <cmath>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/raw_image.h"

namespace Engine {
namespace {

constexpr float kSameColor = 1e-10f;
// The fade takes a part of the remaining alpha each frame and so only creeps towards 0; this
// threshold ends it.
constexpr float kFadedOut = 0.05f;

float ColorDistanceSquared(Color a, Color b) {
  const Color d{a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}

}  // namespace

EventKinds EraseHandler::HandledEvents() const {
  return {EventKind::PointerDown, EventKind::PointerUp, EventKind::Drag};
}

Texture2D* EraseHandler::EraseTexture() const { return eraseTexture_.Get(); }

void EraseHandler::OnCreate() { eraseImage_ = GetObject().GetComponent<RawImage>(); }

void EraseHandler::OnStart() {
  isFinish_ = false;
  eraseLength_ = 0;
  isDragFlush_ = false;
  const auto* source = eraseImage_ ? Cast<Texture2D>(eraseImage_->GetTexture()) : nullptr;
  // After this return eraseTexture_ stays null, so PixelAt finds no pixel and strokes do nothing.
  if (!source || !source->IsReadable()) return Log::Error("[EraseHandler] the raw image needs a readable texture");
  // The picture is kept for ResetShow, and strokes go to a new texture, so the source texture is
  // not drawn on.
  oriPixels_ = source->GetPicture();
  eraseTexture_ = New<Texture2D>(oriPixels_);
  Log::Info("{} - {}", oriPixels_.width, oriPixels_.height);
  eraseImage_->SetTexture(eraseTexture_.Get());
  textureLength_ = static_cast<float>(oriPixels_.width) * static_cast<float>(oriPixels_.height);
}

void EraseHandler::OnDestroy() { DestroyImmediate(eraseTexture_); }

std::optional<EraseHandler::Pixel> EraseHandler::PixelAt(Vector2 screenPoint) const {
  if (!eraseTexture_) return std::nullopt;
  const Camera* camera = mainCamera ? mainCamera.Get() : Camera::Main();
  Vector3 world{screenPoint.x, screenPoint.y, 0};
  if (camera) {
    // A perspective camera needs a distance to place the point; for an orthographic one, depth
    // does not shift it sideways.
    const float depth = camera->orthographic ? 0 : static_cast<float>(planeDistance);
    world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
  }
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  // The object's origin is the middle of the texture. At a width of 200, local x of -100 is pixel
  // 0, 99 is pixel 199, and 100 is outside.
  const int width = eraseTexture_->Width(), height = eraseTexture_->Height();
  // In 64 bits: a point far off saturates the cast, and the half size must not overflow it.
  const int64_t x = int64_t{Math::ToInt(local.x)} + width / 2, y = int64_t{Math::ToInt(local.y)} + height / 2;
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  return Pixel{static_cast<int>(x), static_cast<int>(y)};
}

// Needs eraseTexture_; a pixel returned by PixelAt implies that it exists.
void EraseHandler::Stamp(Pixel centre) {
  Texture2D& texture = *eraseTexture_;
  const int width = texture.Width(), height = texture.Height();
  const int radius = std::max(brushRadius, 0);
  for (int j = -radius; j <= radius; ++j) {
    const int y = centre.y + j;
    if (y < 0 || y >= height) continue;
    for (int i = -radius; i <= radius; ++i) {
      const int x = centre.x + i;
      // Keeps the stamp round and inside the texture. With a radius of 5, the offset (3, 4) gives
      // 25 and is drawn, while (4, 4) gives 32 and is not.
      if (x < 0 || x >= width || i * i + j * j > radius * radius) continue;
      const Color32 pixel = texture.GetPixel(x, y);
      // Pixels already erased are skipped before the count, so overlapping stamps do not count a
      // cleared alpha twice.
      if (onlyErase ? pixel.a == 0 : ColorDistanceSquared(ToColor(pixel), eraseColor) < kSameColor) continue;
      texture.SetPixel(x, y, onlyErase ? Color32{pixel.r, pixel.g, pixel.b, 0} : ToColor32(eraseColor));
      ++eraseLength_;
    }
  }
}

void EraseHandler::ErasePoint(Vector2 screenPoint) {
  const std::optional<Pixel> pixel = PixelAt(screenPoint);
  if (!pixel) return;
  Stamp(*pixel);
  RefreshErasePercent();
}

void EraseHandler::OnPress(Vector2 screenPoint) {
  isDragFlush_ = false;
  if (isFinish_) return;
  tempLastPoint_ = screenPoint;
  ErasePoint(screenPoint);
}

void EraseHandler::OnDrag(PointerEvent& event) {
  if (isFinish_) return;
  const Vector2 point = event.position;
  // The first drag after a press or a release stamps where the pointer is, without filling the way to it.
  const bool isFirst = !std::exchange(isDragFlush_, true);
  const float distance = Length(point - tempLastPoint_);
  if (distance < drawOffset) return;
  // A move of 120 with a radius of 50 gives 2 stamps, 50 and 100 from the last point. A distance
  // of 0 gives none, so the division below is never by 0.
  const int between = !isFirst && brushRadius > 0 ? Math::ToInt(distance) / brushRadius : 0;
  ErasePoint(point);
  if (between > 0 && eraseTexture_) {
    const Vector2 step = (point - tempLastPoint_) / distance * static_cast<float>(brushRadius);
    for (int k = 0; k < between; ++k) {
      if (const std::optional<Pixel> pixel = PixelAt(tempLastPoint_ + step * static_cast<float>(k + 1))) Stamp(*pixel);
    }
    RefreshErasePercent();
  }
  // Moved only after a stamp, so short moves add up until they reach drawOffset.
  tempLastPoint_ = point;
}

// The share is divided in 32-bit floats, as it was always counted, and that float is rounded as it stands: 8,950 of
// 10,000 makes 0.8949999, which is 0.89. Scaling it by 100 in floats first would make exactly 89.5 of it, and 0.9.
void EraseHandler::RefreshErasePercent() {
  if (isFinish_ || textureLength_ <= 0) return;
  const double share = eraseLength_ / textureLength_;
  tempPercent_ = static_cast<float>(std::nearbyint(share * 100) / 100);
  // The rounded share is compared, so 8,960 of 10,000 counts as 0.9 and already meets a
  // finishPercent of 0.9.
  if (finishPercent <= tempPercent_) Finish();
}

void EraseHandler::Finish() {
  // Set before the event, so strokes made from the callback are ignored. The event comes last, so
  // a ResetShow in it is not undone here.
  isFinish_ = true;
  isNeedFade_ = false;
  if (eraseImage_) eraseImage_->SetEnabled(false);
  if (eraseFinishEvent) Guarded(eraseFinishEvent);
}

void EraseHandler::FixErase(float speed) {
  if (isFinish_) return;
  isNeedFade_ = eraseImage_ && eraseImage_->GetTexture();
  if (!isNeedFade_) return;
  fadeSpeed = speed;
  // The image's own colour with no alpha, so only the opacity changes during the fade.
  fadeColor = eraseImage_->GetColor().WithAlpha(0);
}

void EraseHandler::OnUpdate() {
  if (!isNeedFade_ || isFinish_) return;
  if (!eraseImage_ || !eraseImage_->GetTexture()) {
    isNeedFade_ = false;
    return;
  }
  const Color color = eraseImage_->GetColor();
  if (color.a <= kFadedOut) {
    // A faded layer counts as wholly erased, however few pixels were stamped.
    tempPercent_ = 1;
    eraseLength_ = textureLength_;
    return Finish();
  }
  // The clamp keeps a long frame from overshooting. At a speed of 1.5 and a frame of 0.02 s, t is
  // 0.03, and an alpha of 1 drops to 0.97.
  const float t = Math::Clamp(fadeSpeed * Time::DeltaTime(), 0.f, 1.f);
  eraseImage_->SetColor(Lerp(color, fadeColor, t));
}

void EraseHandler::ResetShow() {
  if (eraseTexture_) eraseTexture_->SetPicture(oriPixels_);
  if (eraseImage_) eraseImage_->SetEnabled(true);
  isFinish_ = false;
  tempPercent_ = 0;
  eraseLength_ = 0;
  tempLastPoint_ = {};
}

void EraseHandler::Describe(Fields& f) {
  f.Field("brushRadius", brushRadius);
  f.Field("finishPercent", finishPercent);
  f.Field("drawOffset", drawOffset);
  f.Field("planeDistance", planeDistance);
  f.Field("fadeSpeed", fadeSpeed);
  f.Field("eraseColor", eraseColor);
  f.Field("onlyErase", onlyErase);
}

}  // namespace Engine
