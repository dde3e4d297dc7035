/*
 * Keeps the state of a rider on a mount and of an object following a transform, apart from the
 * components that own it. MountSeat is filled by Add; after that its owner calls Place after each
 * update, then HandOver, until Remove. AttachFollow takes its offset from SetTransform or
 * KeepOffset, and Follow turns that offset into a world position and rotation.
 */
#include "scene_components/actors/dress/mount_seat.h"

#include <algorithm>

namespace Quorvel {

namespace {

/// Riders and mounts of other controllers lack some of these parameters; asking for those would only log.
bool Has(const Animator& animator, int32_t nameHash) {
  const auto parameters = animator.Parameters();
  return std::any_of(parameters.begin(), parameters.end(),
                     [nameHash](const auto& parameter) { return parameter.NameHash() == nameHash; });
}

void SetBool(Animator* animator, int32_t nameHash, bool value) {
  if (animator && Has(*animator, nameHash)) animator->SetBool(nameHash, value);
}

}  // namespace

Transform* AttachPointAt(std::span<const Ref<Transform>> attachPoints, int index, Transform& self) {
  // The negative test comes first because the cast to size_t would turn -1 into a huge number.
  if (index < 0 || static_cast<size_t>(index) >= attachPoints.size()) return &self;
  return attachPoints[static_cast<size_t>(index)].Get();
}

int32_t MountSeat::AnimationIDStatus() {
  static const int32_t id = Animator::StringToHash("status");
  return id;
}

int32_t MountSeat::AnimationIDSpeed() {
  static const int32_t id = Animator::StringToHash("speed");
  return id;
}

int32_t MountSeat::AnimationIDMount() {
  static const int32_t id = Animator::StringToHash("mount");
  return id;
}

void MountSeat::Add(Transform& self, Animator* riderAnimator, SceneObject& newMount, bool partner, Transform* seatPoint,
                    std::span<const Ref<Transform>> attachPoints, bool fight) {
  // Getting off first resets the rider's local pose and lowers "mount" before it is raised again
  // for the new mount.
  if (mount) Remove(self, riderAnimator);
  mount = &newMount;
  mountAnimator = newMount.GetComponent<Animator>();
  isPartner = partner;
  mountPoint = seatPoint ? seatPoint : &newMount.GetTransform();
  const size_t point = fight ? kFightAttachPoint : kRideAttachPoint;
  // With six attach points, a fight mount finds point 5, while a ride asks for point 8 and falls
  // back to the actor itself.
  Transform* riderPoint = point < attachPoints.size() ? attachPoints[point].Get() : nullptr;
  mountAttach = riderPoint ? riderPoint : &self;
  isFightMount = fight;
  SetBool(riderAnimator, AnimationIDMount(), true);
}

void MountSeat::Remove(Transform& self, Animator* riderAnimator) {
  if (!mount.IsSet()) return;
  // The seat and rider points may stay set: IsReady also asks for the mount, and the next Add
  // overwrites both.
  mount = nullptr;
  isPartner = false;
  self.SetLocalPosition({});
  self.SetLocalRotation(Quaternion::Identity());
  // The pose is already reset here, so an inactive or missing animator skips only the animator's
  // part of getting off.
  if (!riderAnimator || !riderAnimator->IsActiveAndEnabled() || riderAnimator->LayerCount() <= 1) return;
  SetBool(riderAnimator, AnimationIDMount(), false);
  static const int32_t mountDown = Animator::StringToHash("MountDown");
  if (enable && Has(*riderAnimator, mountDown)) riderAnimator->SetTrigger(mountDown);
  riderAnimator->SetLayerWeight(2, 0);
  riderAnimator->SetLayerWeight(3, 0);
}

bool MountSeat::Place(Transform& self) const {
  if (!IsReady()) return false;
  const Vector3 seat = mountPoint->Position();
  // A ride shifts the actor by the gap between its point and the seat: actor at height 0, point at
  // 1 and seat at 3 put the actor at 2 and the point at 3. A fight mount puts the actor's own
  // origin on the seat. Rotation is left alone in both cases.
  self.SetPosition(isFightMount ? seat : self.Position() + (seat - mountAttach->Position()));
  return true;
}

void MountSeat::HandOver(Animator* riderAnimator) const {
  Animator* mountAnim = mountAnimator.Get();
  // A partner does not steer, and a fight mount takes no values from its rider.
  if (!riderAnimator || !mountAnim || isFightMount || isPartner) return;
  if (Has(*riderAnimator, AnimationIDStatus()) && Has(*mountAnim, AnimationIDStatus())) {
    mountAnim->SetInteger(AnimationIDStatus(), riderAnimator->GetInteger(AnimationIDStatus()));
  }
  if (Has(*riderAnimator, AnimationIDSpeed()) && Has(*mountAnim, AnimationIDSpeed())) {
    mountAnim->SetFloat(AnimationIDSpeed(), riderAnimator->GetFloat(AnimationIDSpeed()));
  }
}

void AttachFollow::SetTransform(Transform& self, int prof) {
  const auto config = std::find_if(physiqueConfig.begin(), physiqueConfig.end(),
                                   [prof](const PhysiqueConfig& one) { return one.Prof == prof; });
  // An unknown profession changes neither the placement nor the kept offset.
  if (config == physiqueConfig.end()) return;
  const Quaternion rotation = Quaternion::Euler(config->Rotation);
  self.SetLocalPosition(config->Position);
  self.SetLocalRotation(rotation);
  self.SetLocalScale(config->Scale);
  localPosition = self.LocalPosition();
  localRotation = rotation;
}

bool AttachFollow::CheckHasProf(int prof) const {
  return std::any_of(physiqueConfig.begin(), physiqueConfig.end(),
                     [prof](const PhysiqueConfig& one) { return one.Prof == prof; });
}

// Has to run before Follow moves the object, because Follow changes the local placement that is
// read here.
void AttachFollow::KeepOffset(const Transform& self) {
  localPosition = self.LocalPosition();
  localRotation = self.LocalRotation();
}

void AttachFollow::Follow(Transform& self) const {
  const Transform* target = attached.Get();
  if (!target) return;
  const Quaternion rotation = target->Rotation();
  // The offset is scaled, then turned, then added: a target at (5,0,0) with scale 2 and no
  // rotation puts an offset of (1,0,0) at (7,0,0). The object's own scale is not touched.
  self.SetPosition(target->Position() + rotation * Scale(target->WorldScale(), localPosition));
  self.SetRotation(rotation * localRotation);
}

}  // namespace Quorvel
