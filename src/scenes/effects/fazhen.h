#pragma once

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/loop/routine.h"

namespace Engine {
class Animator;
class SceneObject;
}  // namespace Engine

namespace Quorvel {

/// The steps of a magic circle, shared by both runtimes' circles.
namespace FazhenSteps {
/// The local scale that sizes a circle authored at `original` to `size`; false to keep the scale (either is zero).
bool Scale(Engine::Vector2 size, Engine::Vector2 original, Engine::Vector3& scale);
/// Plays the animator's present state on layer 0 so that it lasts `total` seconds, `elapse` seconds in; `speed` and
/// `length` are the state's own. Nothing for a total that is not above 0.
void PlayAnimator(Engine::Animator& animator, float speed, float length, float elapse, float total);
/// Plays every clip-list animation at or below `root`, inactive ones too, so that each state lasts `total` seconds.
/// `initSpeed`, negative until then, takes the first state's speed once. Nothing for a zero total.
void PlayAnimations(Engine::SceneObject& root, float total, float& initSpeed);
}  // namespace FazhenSteps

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
