#pragma once

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/loop/routine.h"

namespace Engine {
class Animator;
}

namespace Quorvel {

/// A magic circle on the ground. The scripts size it to an area, turn it about the vertical axis, and play it so that
/// its animation lasts a given time, part-way in when the circle began earlier. It plays through its animator, or, when
/// it has none, through the clip-list animations on its object and below.
class Fazhen final : public Behaviour {
  ENGINE_OBJECT(Fazhen, Behaviour);

 public:
  /// Width and depth in world units; a zero size, or a circle whose authored size is zero, keeps the scale.
  void SetSize(Vector2 size);
  void SetRotateY(float angle);
  void SetInitSpeed(float speed) { initSpeed = speed; }
  /// Plays the animation in `total` seconds, `elapse` seconds in.
  void Play(float elapse, float total);

  void Describe(Fields& f) override;

  /// The circle's size in world units at scale one.
  Vector2 originalSize;
  Ref<Animator> animator;
  float originalSpeed = 1;
  float originalTime = 0;
  /// The clip-list animations' own speed, taken from the first state played; negative until then.
  float initSpeed = -1;

 protected:
  void OnCreate() override;

 private:
  /// The speed and length of the state that layer 0 plays now.
  void CaptureOriginal();
  void PlayOrWait(float elapse, float total, bool mayWait);
  Routine PlayAfterFirstStep(float elapse, float total);
  bool HasState() const;
};

}  // namespace Quorvel
