/*
 * Connects MountSeat and AttachFollow to entity nodes. Both components take their data from pooled
 * records, register for late updates while enabled and pass the work on with their node's
 * transform. For the actor attachment, ReadInPool must come before linking, which resolves the ids
 * it read, and awake fetches the animator that the mount calls and the late update use.
 */
#include "scene_components/actors/dress/rgui_actor_attachment.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "scene_components/actors/render/rgui_actor_render.h"

namespace Quorvel {

void ActorAttachmentItem::Describe(RecordFields& f) {
  f.As<uint16_t>("prof", prof);
  f.Links<uint8_t, uint16_t>("attachPoints", attachPointIDs);
}

void AttachObjectItem::Describe(RecordFields& f) {
  f.Array<uint8_t>("physiqueConfigs", physiqueConfigItems, [&f](PhysiqueConfig& config) {
    f.Record({}, [&] {
      f.As<uint16_t>("prof", config.Prof);
      f.VectorId("position", config.Position);
      f.VectorId("rotation", config.Rotation);
      f.VectorId("scale", config.Scale);
    });
  });
}

void RGUIActorAttachment::ReadInPool(int index) {
  const auto& item = Record<ActorAttachmentItem>(index);
  prof_ = item.prof;
  // This is a view into the record, not a copy, so the record's list must stay in place while the
  // component uses it.
  attachPointIDs_ = item.attachPointIDs;
}

void RGUIActorAttachment::OnLinkInNodeTree() {
  attachPoints_.clear();
  for (LinkId link : attachPointIDs_) {
    const RGUINode* point = Linked(link);
    // A link that does not resolve still takes a slot, so the later points keep their numbers.
    attachPoints_.emplace_back(point ? point->transform.Get() : nullptr);
  }
}

void RGUIActorAttachment::OnAwakeInNodeTree() {
  SceneObject* object = GetGameObject();
  animator_ = object ? object->GetComponent<Animator>() : nullptr;
}

void RGUIActorAttachment::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, 1); }
void RGUIActorAttachment::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

Transform* RGUIActorAttachment::GetAttachPoint(int index) {
  // The node is dereferenced without a test, so this may be called only while the component has
  // one.
  return AttachPointAt(attachPoints_, index, *GetNode()->transform);
}

void RGUIActorAttachment::Mount(SceneObject* mount, bool isPartner, std::string_view pointKey, bool isFightMount) {
  // A null mount is ignored and does not make the actor get off; that takes RemoveMount.
  if (!mount || !node) return;
  Transform* seatPoint = nullptr;
  // The seat is looked up through the mount's node and its actor render. If either is absent or
  // the name is not found, seatPoint stays null and MountSeat uses the mount's own transform.
  if (RGUINode* mountNode = RGUINodeTree::GetNodeInGo(mount)) {
    if (auto* render = mountNode->GetCom<RGUIActorRender>(ComType::ActorRender)) {
      if (SceneObject* found = render->FindNode(pointKey)) seatPoint = &found->GetTransform();
    }
  }
  seat_.Add(*node->transform, animator_.Get(), *mount, isPartner, seatPoint, attachPoints_, isFightMount);
}

void RGUIActorAttachment::AddMount(SceneObject* mount, bool isPartner, std::string_view pointKey) {
  Mount(mount, isPartner, pointKey, false);
}

void RGUIActorAttachment::AddFightMount(SceneObject* mount, bool isPartner, std::string_view pointKey) {
  Mount(mount, isPartner, pointKey, true);
}

void RGUIActorAttachment::RemoveMount() {
  if (node) seat_.Remove(*node->transform, animator_.Get());
}

void RGUIActorAttachment::OnLateUpdate() {
  // Animator values are handed over only when the actor was really placed, so nothing is sent
  // without a complete seat.
  if (!seat_.Place(*node->transform)) return;
  seat_.HandOver(animator_.Get());
}

void RGUIActorAttachment::GetInspectorInfo(InspectorRows& rows) const {
  rows.Int("prof", prof_);
  rows.Label("attachPoints:");
  for (size_t i = 0; i < attachPoints_.size(); ++i) rows.Object("point" + std::to_string(i), attachPoints_[i].Get());
}

void RGUIActorAttachment::Release() {
  prof_ = 0;
  attachPointIDs_ = {};
  attachPoints_.clear();
  animator_ = nullptr;
  // Drops the seat without the steps of getting off: neither the pose nor the animator is touched,
  // and the "MountDown" trigger is enabled again for the next use.
  seat_.Clear();
}

void RGUIAttachObject::ReadInPool(int index) {
  // The placements are copied into the component, so clearing them at release leaves the record as
  // it was.
  follow_.physiqueConfig = Record<AttachObjectItem>(index).physiqueConfigItems;
}

// Until SetTransform is called, the object follows at the local placement it has on awake.
void RGUIAttachObject::OnAwakeInNodeTree() { follow_.KeepOffset(*node->transform); }
void RGUIAttachObject::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, 1); }
void RGUIAttachObject::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }
// Takes effect at once, even with nothing attached: the node gets the local placement, and later
// following uses it as the offset.
void RGUIAttachObject::SetTransform(int prof) { follow_.SetTransform(*node->transform, prof); }
void RGUIAttachObject::OnLateUpdate() { follow_.Follow(*node->transform); }

void RGUIAttachObject::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("attached", follow_.attached.Get());
  for (const PhysiqueConfig& config : follow_.physiqueConfig) {
    rows.Int("Prof", config.Prof);
    rows.Vector3("Position", config.Position);
    rows.Vector3("Rotation", config.Rotation);
    rows.Vector3("Scale", config.Scale);
  }
}

// Forgets the followed transform, the placements and the offset together, so a reused component
// follows nothing.
void RGUIAttachObject::Release() { follow_.Clear(); }

}  // namespace Quorvel
