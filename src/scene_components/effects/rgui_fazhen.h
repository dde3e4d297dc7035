#pragma once

#include "entity/components/rgui_com.h"
#include "platform/math/vector.h"

namespace Engine {
class Animator;
}

namespace Quorvel {

struct FazhenItem {
  Vector2 originalSize;
  LinkId animatorLinkId = kNoLink;
  void Describe(RecordFields& f);
};

/// A magic circle of entity data on the ground: sized to an area by its authored size, turned about the vertical
/// axis, and played so that its animation lasts a given time, part-way in. It plays through the animator of its
/// record's node, or, without one, through the clip-list animations at and below its own node.
class RGUIFazhen final : public RGUICom {
  ENGINE_OBJECT(RGUIFazhen, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;

  /// Width and depth in world units; a zero size, or a circle authored at size zero, keeps the scale.
  void SetSize(Vector2 size);
  /// The world turn about y, in degrees.
  void SetRotateY(float angle);
  /// Plays the animation in `total` seconds, `elapse` seconds in.
  void Play(float elapse, float total);

  Vector2 originalSize;
  Ref<Engine::Animator> animator;
  LinkId animatorID = kNoLink;
  float originalSpeed = 1;
  float originalTime = 0;
  /// The clip-list animations' own speed, taken from the first state played; negative until then.
  float initSpeed = -1;

 private:
  void CaptureOriginal();
};

}  // namespace Quorvel
