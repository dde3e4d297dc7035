#pragma once

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "velmora/effects/effect_playback.h"

namespace Engine {
class Transform;
}

namespace Velmora {

/// An effect on plain engine objects played as one (see EffectPlayback): the parts are below its object, and it steps
/// after the frame's updates.
class EffectControl final : public Behaviour, public EffectPlayback {
  ENGINE_OBJECT(EffectControl, Behaviour);

 public:
  void Describe(Fields& f) override;

 protected:
  void OnCreate() override { Reset(); }
  void OnLateUpdate() override;
  void OnDestroy() override { DropCallbacks(); }

 private:
  SceneObject* PartsRoot() override { return &GetObject(); }
};

/// Keeps its object on a target, `offset` away in the target's frame and turned by `rotation` (Euler degrees) from
/// it, after the frame's updates.
class FollowConstraint final : public Behaviour {
  ENGINE_OBJECT(FollowConstraint, Behaviour);

 public:
  void Describe(Fields& f) override;

  Ref<Transform> target;
  Vector3 offset;
  Vector3 rotation;

 protected:
  void OnLateUpdate() override;
};

/// Turns its object's forward axis to a target after the frame's updates, world up as up.
class LookAtConstraint final : public Behaviour {
  ENGINE_OBJECT(LookAtConstraint, Behaviour);

 public:
  void Describe(Fields& f) override;

  Ref<Transform> target;

 protected:
  void OnLateUpdate() override;
};

}  // namespace Velmora
