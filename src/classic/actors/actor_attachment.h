#pragma once

#include "platform/assets/asset.h"
#include "platform/objects/behaviour.h"
#include "scene_components/actors/dress/mount_seat.h"
#include "velmora/core/asset_id.h"

namespace Quorvel {

using Engine::Behaviour;
using Engine::Fields;

void Describe(Fields& f, PhysiqueConfig& config);

/// On a classic actor's root: its profession, its numbered attach points, and its seat on a mount, kept glued to the
/// mount's seat after every update. A one-frame jump request moves it toward the seat first. The seating is
/// MountSeat's, the same as the entity actor's.
class ActorAttachment final : public Behaviour {
  ENGINE_OBJECT(ActorAttachment, Behaviour);

 public:
  int Prof() const { return prof; }
  /// The point by number; the actor's own transform outside the list, negative numbers too.
  Transform* GetAttachPoint(int index) { return AttachPointAt(attachPoints, index, GetTransform()); }
  bool HasMount() const { return static_cast<bool>(seat.mount); }
  SceneObject* GetMount() const { return seat.mount.Get(); }
  void SetMountUpTriggerEnable(bool enable) { seat.enable = enable; }
  /// Seats the actor on the mount's node named `pointKey`, or on the mount itself when it has no such node.
  void AddMount(SceneObject* mount, bool isPartner, std::string_view pointKey);
  void AddFightMount(SceneObject* mount, bool isPartner, std::string_view pointKey);
  void RemoveMount();
  /// For one frame: 3 to the seat at once, 2 a fifth of a second's way, 1 a second's way keeping the height; 0
  /// without a seat puts the actor back at its parent's origin.
  void JumpUp(int i);

  void Describe(Fields& f) override;

  // Stored with the template.
  int prof = 0;
  std::vector<Ref<Transform>> attachPoints;

  MountSeat seat;
  int jumpState = 0;
  Vector3 lastPos;
  Vector3 targetPos;
  /// From the seat point to the actor on ordinary mounts; worked out at start from attach point 8.
  Vector3 offSet{0, 2, 0};

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void Mount(SceneObject* mount, bool isPartner, std::string_view pointKey, bool isFightMount);

  Ref<Animator> animator_;
};

/// On an object that a classic actor carries: follows the transform that scripts give it at its own offset, placed by
/// the wearer's profession. The following is AttachFollow's, the same as the entity twin's.
class AttachObject final : public Behaviour {
  ENGINE_OBJECT(AttachObject, Behaviour);

 public:
  void SetAttached(Transform* attached) { follow.attached = attached; }
  void CleanAttached() { follow.attached = nullptr; }
  void SetTransform(int prof) { follow.SetTransform(GetTransform(), prof); }
  bool CheckHasProf(int prof) const { return follow.CheckHasProf(prof); }

  void Describe(Fields& f) override;

  /// `physiqueConfig` is stored with the template.
  AttachFollow follow;

 private:
  void OnCreate() override;
  void OnLateUpdate() override { follow.Follow(GetTransform()); }
};

/// Holds an effect's asset, attach transform, position and scale for the scripts; playing it does nothing.
class ActorAttachEffect final : public Behaviour {
  ENGINE_OBJECT(ActorAttachEffect, Behaviour);

 public:
  void PlayEffect() {}
  void StopEffect() {}

  void Describe(Fields& f) override;

  Velmora::AssetID effectAsset;
  Ref<Transform> attachTransform;
  Vector3 scale{1, 1, 1};
  Vector3 position;
  bool playOnAwake = false;
  bool hasEffect = false;
  /// The effect's object, when one is set up for it.
  Ref<SceneObject> effect;
};

}  // namespace Quorvel
