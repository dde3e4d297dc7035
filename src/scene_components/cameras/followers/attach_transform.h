#pragma once

#include "foundation/cameras/follow_offset.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

/// Keeps its object on a target, shifted and turned in the target's frame, every frame after all updates.
class AttachTransform final : public Behaviour {
  ENGINE_OBJECT(AttachTransform, Behaviour);

 public:
  Transform* Target() const { return target.Get(); }
  void SetTarget(Transform* value) { target = value; }

  void Describe(Fields& f) override;

  Ref<Transform> target;
  FollowOffset follow;

 private:
  void OnLateUpdate() override;
};

}  // namespace Quorvel
