/*
 * Stores the classic follower's target, offset and rotation as named fields, and applies them in
 * the late update while the target exists.
 */
#include "scene_components/cameras/followers/attach_transform.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/transform.h"

namespace Quorvel {

void AttachTransform::Describe(Fields& f) {
  f.Field("target", target);
  f.Field("offset", follow.offset);
  f.Field("rotation", follow.rotation);
}

void AttachTransform::OnLateUpdate() {
  if (const Transform* followed = target.Get()) follow.Apply(*followed, GetTransform());
}

}  // namespace Quorvel
