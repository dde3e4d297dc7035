/*
 * Scales, turns and plays a ground effect, leaving the arithmetic to FazhenSteps. The record gives
 * an authored size and a link, which OnLinkInNodeTree resolves to an animator. Waking then
 * captures that animator's speed and length, which Play passes on to fit the animation into the
 * time asked for, so linking has to come before waking for that capture to find anything.
 */
#include "scene_components/effects/rgui_fazhen.h"

#include "entity/data/record_fields.h"
#include "platform/animation/animator.h"
#include "platform/objects/scene_object.h"
#include "scenes/effects/fazhen.h"

namespace Quorvel {

void FazhenItem::Describe(RecordFields& f) {
  f.VectorId("originalSize", originalSize);
  f.Link<uint16_t>("animator", animatorLinkId);
}

void RGUIFazhen::Release() {
  originalSize = {};
  animator = nullptr;
  animatorID = kNoLink;
  originalSpeed = 1;
  originalTime = 0;
  initSpeed = -1;
}

void RGUIFazhen::ReadInPool(int index) {
  const FazhenItem& item = Record<FazhenItem>(index);
  originalSize = item.originalSize;
  animatorID = item.animatorLinkId;
}

void RGUIFazhen::OnLinkInNodeTree() {
  // A missing link, a node without an object and an object without an animator all leave the
  // reference null, which sends Play to its clip-list branch.
  const RGUINode* linked = Linked(animatorID);
  SceneObject* object = linked ? linked->GetGameObject() : nullptr;
  animator = object ? object->GetComponent<Engine::Animator>() : nullptr;
}

void RGUIFazhen::OnAwakeInNodeTree() { CaptureOriginal(); }

void RGUIFazhen::CaptureOriginal() {
  if (const Engine::Animator* playing = animator.Get()) {
    const Engine::AnimatorStateInfo state = playing->GetCurrentAnimatorStateInfo(0);
    originalSpeed = state.speed;
    originalTime = state.length;
  }
}

void RGUIFazhen::SetSize(Vector2 size) {
  Vector3 scale;
  if (GetGameObject() && FazhenSteps::Scale(size, originalSize, scale))
    GetGameObject()->GetTransform().SetLocalScale(scale);
}

void RGUIFazhen::SetRotateY(float angle) {
  if (!GetGameObject()) return;
  Transform& transform = GetGameObject()->GetTransform();
  // The current angles are read back so that just y changes: with (10, 20, 30) and an angle of 90,
  // (10, 90, 30) is set.
  Vector3 euler = transform.EulerAngles();
  euler.y = angle;
  transform.SetEulerAngles(euler);
}

void RGUIFazhen::Play(float elapse, float total) {
  if (Engine::Animator* playing = animator.Get()) {
    // An animator that had entered no state at awake has its length from its first step on.
    if (originalTime <= 0) CaptureOriginal();
    FazhenSteps::PlayAnimator(*playing, originalSpeed, originalTime, elapse, total);
  } else if (GetGameObject()) {
    FazhenSteps::PlayAnimations(*GetGameObject(), total, initSpeed);
  }
}

}  // namespace Quorvel
