/*
 * Wraps the follower cores in scene behaviours: stored fields fill a core, the start or enable
 * step adds the references found on the object itself, and the frame callbacks run the core.
 */
#include "scene_components/cameras/followers/screen_followers.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/text.h"

namespace Quorvel {

void UIFollowTarget::Describe(Fields& f) {
  f.Field("target", follow.target);
  f.Field("canvas", follow.canvas);
}

// Placing at once keeps the element from waiting at its stored position for the first late update.
void UIFollowTarget::OnStart() {
  follow.rectTransform = GetObject().GetRectTransform();
  follow.SyncPosition();
}

void UIFightSceneFollow::OnStart() {
  follow.rectTransform = GetObject().GetRectTransform();
  follow.SyncPosition();
}

// Full size at the near limit and nothing at the far one, whereas a core without a curve stops at
// half size.
UIFollowDistanceAnimationCurve::UIFollowDistanceAnimationCurve() { curve.keys = {{0, 1}, {1, 0}}; }

void UIFollowDistanceAnimationCurve::Describe(Fields& f) { f.Field("curve", curve); }

UIFollowDistance::UIFollowDistance() { distance.fadeTime = 0.5f; }

// Built on the first call and never deleted, so the pointers that followers keep to it stay valid.
const AnimationCurve& UIFollowDistance::DefaultCurve() {
  static const AnimationCurve* curve = new AnimationCurve{UIFollowDistanceAnimationCurve().curve};
  return *curve;
}

void UIFollowDistance::Describe(Fields& f) {
  f.Field("targetTransform", distance.targetTransform);
  f.Field("minDistance", distance.minDistance);
  f.Field("maxDistance", distance.maxDistance);
  f.Field("animationCurve", animationCurve);
  f.Field("fadeTime", distance.fadeTime);
}

// Derive needs the stored limits and fade time, so it comes after they are read. The core points
// at the asset's curve without copying it, so later changes to its keys take effect. If the
// parent's canvas has order 200, the plates use orders from 200 to 1200.
void UIFollowDistance::OnStart() {
  distance.Derive();
  distance.element = &GetTransform();
  distance.curve = animationCurve ? &animationCurve->curve : &DefaultCurve();
  distance.canvas = GetObject().GetComponent<Canvas>();
  const Transform* parent = GetTransform().Parent();
  const Canvas* parentCanvas = parent ? parent->GetObject().GetComponent<Canvas>() : nullptr;
  distance.sortingOrderBegin = parentCanvas ? parentCanvas->SortingOrder() : 0;
}

void UIFollowDistance::OnUpdate() { distance.Update(Time::DeltaTime(), totalCount); }

void UIAttachName::Describe(Fields& f) {
  f.Field("target", plate.target);
  f.Field("parent", plate.parent);
}

void UIAttachName::OnEnable() {
  text_ = GetObject().GetComponent<Text>();
  UpdateTransform();
}

// Without a text neither position nor scale is updated. The lambdas hold a bare pointer, which is
// sound because the core calls them only during this call.
void UIAttachName::UpdateTransform() {
  Behaviour* text = text_.Get();
  if (!text) return;
  plate.UpdateTransform(
      GetTransform(), [text] { return text->Enabled(); }, [text](bool enabled) { text->SetEnabled(enabled); });
}

}  // namespace Quorvel
