/*
 * Holds the entity followers that attach a node to a transform, and the name plates that follow an
 * owner. Both take link ids from a pool record, resolve them to transforms when the node tree is
 * linked, and do their work in late updates between enable and disable. Release empties the
 * references, so that a reused component does not follow its former target.
 */
#include "scene_components/cameras/followers/rgui_attach_transform.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "scene_components/cameras/followers/attach_transform.h"

namespace Quorvel {
namespace {

// Both registrations here pass this one value, so the two kinds stay in the same order relative to
// other late updates.
constexpr int kAfterFollowers = 1;

// Gives null for an unresolved link as well as for a node without an object, so the link steps
// need a single test.
Transform* LinkedTransform(const RGUINode* linked) {
  SceneObject* object = linked ? linked->GetGameObject() : nullptr;
  return object ? &object->GetTransform() : nullptr;
}

}  // namespace

void AttachTransformItem::Describe(RecordFields& f) {
  f.Link("targetLinkId", targetLinkId);
  f.VectorId<int32_t>("offset", offset);
  f.VectorId<int32_t>("rotation", rotation);
}

void AttachTransformItem::ToClassic(ClassicNode& node) const {
  auto& follower = node.Add<AttachTransform>();
  // Only x, y and z are used: a stored (1, 2, 3, 9) becomes (1, 2, 3).
  follower.follow = {.offset = offset.XYZ(), .rotation = rotation.XYZ()};
  node.WithLinkedObject(targetLinkId, [&follower](SceneObject& target) { follower.target = &target.GetTransform(); });
}

void RGUIAttachTransform::Release() {
  target_ = nullptr;
  targetLinkId_ = kNoLink;
  follow_ = {};
}

void RGUIAttachTransform::ReadInPool(int index) {
  const auto& item = Record<AttachTransformItem>(index);
  targetLinkId_ = item.targetLinkId;
  follow_ = {.offset = item.offset.XYZ(), .rotation = item.rotation.XYZ()};
}

void RGUIAttachTransform::OnLinkInNodeTree() {
  // Assigned only when the link resolves, so a missing link does not wipe a target that SetTarget
  // gave before.
  if (Transform* linked = LinkedTransform(Linked(targetLinkId_))) target_ = linked;
}

void RGUIAttachTransform::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, kAfterFollowers); }
void RGUIAttachTransform::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

void RGUIAttachTransform::UpdateTransform() {
  // Without a target the node stays where it is; nothing moves it back.
  if (const Transform* target = target_.Get()) follow_.Apply(*target, GetGameObject()->GetTransform());
}

void RGUIAttachTransform::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("target", target_.Get());
  rows.Vector3("offset", follow_.offset);
  rows.Vector3("rotation", follow_.rotation);
}

void UIAttachNameItem::Describe(RecordFields& f) {
  f.Link("targetLinkId", targetLinkId);
  f.Link("parentLinkId", parentLinkId);
}

void RGUIUIAttachName::Release() {
  targetLinkId_ = parentLinkId_ = 0;
  textComponent_ = nullptr;
  plate_.Reset();
}

void RGUIUIAttachName::ReadInPool(int index) {
  const auto& item = Record<UIAttachNameItem>(index);
  targetLinkId_ = item.targetLinkId;
  parentLinkId_ = item.parentLinkId;
}

void RGUIUIAttachName::OnLinkInNodeTree() {
  if (Transform* linked = LinkedTransform(Linked(targetLinkId_))) plate_.target = linked;
  if (Transform* linked = LinkedTransform(Linked(parentLinkId_))) plate_.parent = linked;
  // Looked up once per linking. Without a text component, UpdateTransform returns early and the
  // plate is neither moved nor scaled.
  textComponent_ = node->comBlock ? node->comBlock->TryGetTextCom() : nullptr;
}

void RGUIUIAttachName::OnEnableInNodeTree() {
  // Places the plate at once, so that it does not stay at an old position until the first late
  // update.
  UpdateTransform();
  RGUIRunners::AddLateUpdate(this, kAfterFollowers);
}

void RGUIUIAttachName::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

void RGUIUIAttachName::UpdateTransform() {
  RGUICom* text = textComponent_.Get();
  if (!text) return;
  // The core gets the text's enabled state as a reader and a writer, so it can show or hide the
  // text without knowing its component type.
  plate_.UpdateTransform(
      GetGameObject()->GetTransform(), [text] { return text->IsEnabled(); },
      [text](bool enabled) { text->SetIsEnabled(enabled); });
}

void RGUIUIAttachName::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("target", plate_.target.Get());
  rows.Object("parent", plate_.parent.Get());
}

}  // namespace Quorvel
