#pragma once

#include <functional>

#include <optional>

#include "platform/graphics/resources/picture.h"
#include "platform/input/events/events.h"
#include "platform/math/color.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class Camera;
class RawImage;
class Texture2D;

/// A scratch-off layer: the player erases the texture of the raw image on its object with the finger, one pixel of
/// texture to one unit, centred on the object. Once `finishPercent` of it is gone, or once a fade that FixErase started
/// has run out, the image is switched off and `eraseFinishEvent` is called. The image's texture must be readable.
class EraseHandler final : public Behaviour, public EventHandler {
  ENGINE_OBJECT(EraseHandler, Behaviour);

 public:
  std::function<void()> eraseFinishEvent;
  /// Null for the main camera; a canvas without one maps screen pixels to units directly.
  Ref<Camera> mainCamera;
  int32_t brushRadius = 50;
  float finishPercent = 0.9f;
  /// In screen pixels: the least a drag moves between two stamps.
  float drawOffset = 10;
  int32_t planeDistance = 100;
  float fadeSpeed = 1.5f;
  Color eraseColor = Color::Clear();
  /// Erasing takes the alpha away and keeps the colour; otherwise it paints `eraseColor`.
  bool onlyErase = true;

  bool IsFinish() const { return isFinish_; }
  /// The erased share when it was last counted, to two decimals.
  float ErasePercent() const { return tempPercent_; }
  Texture2D* EraseTexture() const;

  /// Fades the layer out at that speed, and then finishes it.
  void FixErase(float speed);
  /// The whole layer again. The fade and the image's colour stay as they are.
  void ResetShow();
  /// One stamp of the brush at a screen point; the pointer handlers use it.
  void ErasePoint(Vector2 screenPoint);

  EventKinds HandledEvents() const override;
  void OnPointerDown(PointerEvent& event) override { OnPress(event.position); }
  void OnPointerUp(PointerEvent& event) override { OnPress(event.position); }
  void OnDrag(PointerEvent& event) override;
  void Describe(Fields& f) override;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void OnPress(Vector2 screenPoint);
  /// The pixel under a screen point, if it is in the texture.
  struct Pixel {
    int x = 0, y = 0;
  };
  std::optional<Pixel> PixelAt(Vector2 screenPoint) const;
  void Stamp(Pixel centre);
  void RefreshErasePercent();
  void Finish();

  Ref<RawImage> eraseImage_;
  Ref<Texture2D> eraseTexture_;
  Picture oriPixels_;
  float textureLength_ = 0;
  float eraseLength_ = 0;
  bool isFinish_ = false;
  bool isDragFlush_ = false;
  bool isNeedFade_ = false;
  Color fadeColor = Color::Black();
  Vector2 tempLastPoint_;
  float tempPercent_ = 0;
};

}  // namespace Engine
