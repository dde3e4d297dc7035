/*
 * Seats an actor on a mount and moves it there, and sets up the objects that an actor carries.
 * Mounting hands the seating to MountSeat and works out a target position; the late update then
 * either carries out a pending jump towards that target or glues the actor to the seat. Carried
 * objects keep their offset from creation on and get a controller for their trails.
 */
#include "classic/actors/actor_attachment.h"

#include <algorithm>

#include "classic/actors/actor_render.h"
#include "classic/actors/trail_renderer_controller.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/loop/time.h"
#include "scenes/effects/effect_order_group.h"

namespace Quorvel {

void Describe(Fields& f, PhysiqueConfig& config) {
  f.Field("Prof", config.Prof);
  f.Field("Position", config.Position);
  f.Field("Rotation", config.Rotation);
  f.Field("Scale", config.Scale);
}

void ActorAttachment::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("prof", prof);
  f.Field("attachPoints", attachPoints);
}

void ActorAttachment::OnCreate() { animator_ = GetObject().GetComponent<Animator>(); }

void ActorAttachment::OnStart() {
  // With no ride attach point in the list, or an empty entry there, offSet keeps its default of
  // two units up.
  if (attachPoints.size() <= kRideAttachPoint) return;
  if (const Transform* point = attachPoints[kRideAttachPoint].Get())
    offSet = GetTransform().Position() - point->Position();
}

void ActorAttachment::Mount(SceneObject* mount, bool isPartner, std::string_view pointKey, bool isFightMount) {
  if (!mount) return;
  Transform& self = GetTransform();
  Transform* seatPoint = nullptr;
  if (auto* render = mount->GetComponent<ActorRender>()) {
    if (SceneObject* found = render->FindNode(pointKey)) seatPoint = &found->GetTransform();
  }
  // A mount that is gone is no mount: taking the next one does not dismount from it.
  if (seat.mount) RemoveMount();
  // Add has to come first: the lines below read the seat's mountPoint and, for a fight mount, its
  // mountAttach.
  seat.Add(self, animator_.Get(), *mount, isPartner, seatPoint, attachPoints, isFightMount);
  lastPos = self.LocalPosition();
  const Vector3 seatAt = seat.mountPoint->LocalPosition();
  // An ordinary mount with offSet (0,2,0) and its seat at (0,1,0) gives (0,3,0). A fight mount
  // instead shifts the actor's own position by the difference between seat and attach point.
  targetPos = isFightMount ? self.LocalPosition() - seat.mountAttach->LocalPosition() + seatAt : offSet + seatAt;
}

void ActorAttachment::AddMount(SceneObject* mount, bool isPartner, std::string_view pointKey) {
  Mount(mount, isPartner, pointKey, false);
}

void ActorAttachment::AddFightMount(SceneObject* mount, bool isPartner, std::string_view pointKey) {
  Mount(mount, isPartner, pointKey, true);
}

void ActorAttachment::RemoveMount() {
  // This asks IsSet, not the boolean test in Mount, which a mount that is gone fails.
  if (!seat.mount.IsSet()) return;
  lastPos = GetTransform().LocalPosition();
  targetPos = {};
  seat.Remove(GetTransform(), animator_.Get());
}

void ActorAttachment::JumpUp(int i) {
  jumpState = i;
  if (i != 0 || seat.IsReady()) return;
  GetTransform().SetLocalPosition({});
  GetTransform().SetLocalRotation(Quaternion::Identity());
}

void ActorAttachment::OnLateUpdate() {
  Transform& self = GetTransform();
  const float deltaTime = Engine::Time::DeltaTime();
  switch (jumpState) {
    case 3: self.SetLocalPosition(targetPos); break;
    // At a deltaTime of 0.02 this covers a tenth of the remaining way; state 1 covers a fiftieth
    // and holds the height at lastPos.y.
    case 2: self.SetLocalPosition(Lerp(self.LocalPosition(), targetPos, deltaTime * 5)); break;
    case 1: {
      Vector3 moved = Lerp(self.LocalPosition(), targetPos, deltaTime);
      moved.y = lastPos.y;
      self.SetLocalPosition(moved);
      break;
    }
    default: break;
  }
  // A jump lasts one frame and skips the seat in it. Seating resumes on the next update, if the
  // seat is ready.
  if (!seat.IsReady() || jumpState > 0) {
    jumpState = 0;
    return;
  }
  seat.Place(self);
  seat.HandOver(animator_.Get());
}

void AttachObject::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("physiqueConfig", follow.physiqueConfig);
}

void AttachObject::OnCreate() {
  follow.KeepOffset(GetTransform());
  const auto trails = GetObject().GetComponentsInChildren<TrailRenderer>(true);
  // A controller that is already there keeps its own list of trails.
  if (!trails.empty() && !GetObject().GetComponent<TrailRendererController>()) {
    auto& controller = *GetObject().AddComponent<TrailRendererController>();
    for (TrailRenderer* trail : trails)
      controller.trailRendererList.push_back({trail, trail->GetTransform().Position()});
  }
  EffectOrderGroup::RefreshRenderOrder(&GetObject());
}

void ActorAttachEffect::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("effectAsset", effectAsset);
  f.Field("attachTransform", attachTransform);
  f.Field("scale", scale);
  f.Field("position", position);
  f.Field("playOnAwake", playOnAwake);
  f.Field("effect", effect);
}

}  // namespace Quorvel
