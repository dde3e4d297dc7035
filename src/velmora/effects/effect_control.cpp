/*
 * Steps an effect, or moves an object after its target, in the late update, once the frame's other
 * movement is done. The constraints write world-space values and leave their object where it is
 * when the target is unset or gone.
 */
#include "velmora/effects/effect_control.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/transform.h"

namespace Velmora {

void EffectControl::Describe(Fields& f) {
  f.Field("looping", looping);
  f.Field("noScalable", noScalable);
  f.Field("delay", delay);
  f.Field("duration", duration);
  f.Field("fadeout", fadeout);
}

void EffectControl::OnLateUpdate() { Advance(Time::DeltaTime()); }

void FollowConstraint::Describe(Fields& f) {
  f.Field("target", target);
  f.Field("offset", offset);
  f.Field("rotation", rotation);
}

void FollowConstraint::OnLateUpdate() {
  const Transform* followed = target.Get();
  if (!followed) return;
  const Quaternion turn = followed->Rotation();
  Transform& own = GetTransform();
  own.SetRotation(turn * Quaternion::Euler(rotation));
  // The offset turns with the target: for a target at (5, 0, 0) turned 90 degrees about y, an
  // offset of (0, 0, 1) gives (6, 0, 0).
  own.SetPosition(followed->Position() + turn * offset);
}

void LookAtConstraint::Describe(Fields& f) { f.Field("target", target); }

void LookAtConstraint::OnLateUpdate() {
  if (const Transform* looked = target.Get()) GetTransform().LookAt(looked->Position());
}

}  // namespace Velmora
