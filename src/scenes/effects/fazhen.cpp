/*
 * Fits a ground circle to an area and stretches its animation to a wanted duration. Fazhen holds
 * the authored size and the state's own speed and length, and hands them to the FazhenSteps
 * functions, which do the arithmetic. Play goes through the animator if there is one, if need be
 * after waiting for its first state, and otherwise through the clip-list animations.
 */
#include "scenes/effects/fazhen.h"

#include <algorithm>
#include <limits>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"

namespace Quorvel {
namespace {

constexpr float kTiniest = std::numeric_limits<float>::denorm_min();

}  // namespace

bool FazhenSteps::Scale(Vector2 size, Vector2 original, Vector3& scale) {
  if (size == Vector2{} || original == Vector2{}) return false;
  // Height follows depth, while width scales by itself: a size of (6, 4) for an original of (3, 4)
  // gives (2, 1, 1).
  const float depth = size.y / original.y;
  scale = {size.x / original.x, depth, depth};
  return true;
}

void FazhenSteps::PlayAnimator(Animator& animator, float speed, float length, float elapse, float total) {
  if (total <= kTiniest) return;
  // For speed 1, length 2, total 4 and elapse 1, the animator runs at 0.5 and starts at 0.25 of
  // the state, so the rest takes the remaining 3 seconds.
  animator.speed = speed * length / total;
  const float start = elapse > kTiniest ? elapse : 0;
  animator.Play(animator.GetCurrentAnimatorStateInfo(0).fullPathHash, 0, start / total);
}

void FazhenSteps::PlayAnimations(SceneObject& root, float total, float& initSpeed) {
  if (total == 0) return;
  for (Animation* animation : root.GetComponentsInChildren<Animation>(true)) {
    for (const auto& state : animation->States()) {
      // Taken once, because the next line overwrites the state's speed. A clip of 3 seconds played
      // in 6 goes from speed 1 to 0.5; reading that back on a second play would halve it again.
      if (initSpeed < 0) initSpeed = state->speed;
      state->speed = state->Length() / total * initSpeed;
    }
    animation->Play();
  }
}

void Fazhen::Describe(Fields& f) {
  f.Field("originalSize", originalSize);
  f.Field("animator", animator);
}

void Fazhen::OnCreate() { CaptureOriginal(); }

void Fazhen::CaptureOriginal() {
  if (const Animator* playing = animator.Get()) {
    const AnimatorStateInfo state = playing->GetCurrentAnimatorStateInfo(0);
    originalSpeed = state.speed;
    originalTime = state.length;
  }
}

void Fazhen::SetSize(Vector2 size) {
  if (Vector3 scale; FazhenSteps::Scale(size, originalSize, scale)) GetTransform().SetLocalScale(scale);
}

void Fazhen::SetRotateY(float angle) {
  Transform& transform = GetTransform();
  Vector3 euler = transform.LocalEulerAngles();
  euler.y = angle;
  transform.SetLocalEulerAngles(euler);
}

void Fazhen::Play(float elapse, float total) { PlayOrWait(elapse, total, true); }

Routine Fazhen::PlayAfterFirstStep(float elapse, float total) {
  // A frame's routines run before its animators: the state shows from the frame after the first step at the latest.
  for (int frame = 0; frame < 2 && !HasState(); ++frame) co_await NextFrame{};
  PlayOrWait(elapse, total, false);
}

bool Fazhen::HasState() const {
  const Animator* playing = animator.Get();
  return playing && playing->GetCurrentAnimatorStateInfo(0).fullPathHash != 0;
}

void Fazhen::PlayOrWait(float elapse, float total, bool mayWait) {
  if (Animator* playing = animator.Get()) {
    if (total <= kTiniest) return;
    // An animator made with the circle enters its state at its first step, after this frame's updates: the circle
    // plays from the next frame then, once the length is known.
    if (originalTime <= 0) CaptureOriginal();
    // A length of zero alone does not cause a wait; the animator must also have entered no state
    // yet.
    if (originalTime <= 0 && !HasState()) {
      if (mayWait) StartRoutine(PlayAfterFirstStep(elapse, total));
      return;
    }
    FazhenSteps::PlayAnimator(*playing, originalSpeed, originalTime, elapse, total);
    return;
  }
  FazhenSteps::PlayAnimations(GetObject(), total, initSpeed);
}

}  // namespace Quorvel
