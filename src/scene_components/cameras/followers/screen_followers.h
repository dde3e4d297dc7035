#pragma once

#include "platform/assets/asset.h"
#include "platform/objects/behaviour.h"
#include "scene_components/cameras/followers/screen_follow.h"

namespace Quorvel {

/// Places an element of a screen canvas over a scene object as the main camera sees it, after all updates.
class UIFollowTarget : public Behaviour {
  ENGINE_OBJECT(UIFollowTarget, Behaviour);

 public:
  FollowTargetCore follow;
  void Describe(Fields& f) override;

 protected:
  void OnStart() override;

 private:
  void OnLateUpdate() override { follow.SyncPosition(); }
};

/// Places an element over an object of a separate scene camera's image, after all updates.
class UIFightSceneFollow : public Behaviour {
  ENGINE_OBJECT(UIFightSceneFollow, Behaviour);

 public:
  FightSceneFollowCore follow;

 protected:
  void OnStart() override;

 private:
  void OnLateUpdate() override { follow.SyncPosition(); }
};

/// The stored curve from the share of the way between the distance limits to a plate's size.
class UIFollowDistanceAnimationCurve : public Asset {
  ENGINE_OBJECT(UIFollowDistanceAnimationCurve, Asset);

 public:
  UIFollowDistanceAnimationCurve();
  AnimationCurve curve;
  void Describe(Fields& f) override;
};

/// Scales an element between full size and nothing by its target's distance from the main camera.
class UIFollowDistance : public Behaviour {
  ENGINE_OBJECT(UIFollowDistance, Behaviour);

 public:
  static inline int totalCount = 0;

  UIFollowDistance();
  FollowDistanceCore distance;
  Ref<UIFollowDistanceAnimationCurve> animationCurve;
  void Describe(Fields& f) override;

 protected:
  void OnStart() override;
  void OnEnable() override { distance.Enable(totalCount); }
  void OnDisable() override { distance.Disable(totalCount); }

 private:
  void OnUpdate() override;
  /// The curve that a follower without its own uses.
  static const AnimationCurve& DefaultCurve();
};

/// Keeps a name text at a target's world position and copies a transform's scale.
class UIAttachName : public Behaviour {
  ENGINE_OBJECT(UIAttachName, Behaviour);

 public:
  NamePlateCore plate;
  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;

 private:
  void OnLateUpdate() override { UpdateTransform(); }
  void UpdateTransform();
  Ref<Behaviour> text_;
};

}  // namespace Quorvel
