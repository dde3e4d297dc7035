/*
 * Connects three screen-follower cores to the node tree: following a target, following one in a
 * fight scene, and fading with distance. Each shell reads its pool record, fills the core with
 * references at link or awake time, and drives it only while enabled. The two position followers
 * sync once on enable and then in late updates, whereas the distance follower runs in normal
 * updates with the frame's delta time. The distance followers also share one static count, which
 * goes through the core on enable and disable.
 */
#include "scene_components/cameras/followers/rgui_screen_followers.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_camera.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "scene_components/cameras/followers/screen_followers.h"

namespace Quorvel {
namespace {

// Looks only at the node's own object, not at its parents or children.
Canvas* CanvasOf(const RGUINode* node) { return node ? node->GetGameObject()->GetComponent<Canvas>() : nullptr; }

}  // namespace

void UIFollowTargetItem::Describe(RecordFields& f) { f.Link<int16_t>("canvas", canvasLinkId); }

void UIFollowTargetItem::ToClassic(ClassicNode& node) const {
  auto& follower = node.Add<UIFollowTarget>();
  node.WithLinked<Canvas>(canvasLinkId, [&follower](Canvas& canvas) { follower.follow.canvas = &canvas; });
}

void RGUIUIFollowTarget::ReadInPool(int index) { canvasLinkId_ = Record<UIFollowTargetItem>(index).canvasLinkId; }

void RGUIUIFollowTarget::OnLinkInNodeTree() {
  // An unresolved link, or a linked node without a canvas, leaves the present canvas in place.
  if (Canvas* canvas = CanvasOf(Linked(canvasLinkId_))) follow.canvas = canvas;
}

void RGUIUIFollowTarget::OnAwakeInNodeTree() { follow.rectTransform = GetGameObject()->GetRectTransform(); }

void RGUIUIFollowTarget::OnEnableInNodeTree() {
  // Syncs before registering, so that the element does not show at a stale position until its
  // first late update.
  follow.SyncPosition();
  RGUIRunners::AddLateUpdate(this, 1);
}

void RGUIUIFollowTarget::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

void RGUIUIFollowTarget::Release() {
  canvasLinkId_ = 0;
  follow.Reset();
}

void RGUIUIFollowTarget::GetInspectorInfo(InspectorRows& rows) const {
  // Both the camera and the canvas go by "parent" here.
  rows.Object("target", follow.target.Get());
  rows.Object("parent", follow.gameCamera.Get());
  rows.Object("parent", follow.canvas.Get());
}

void UIFightSceneFollowItem::Describe(RecordFields& f) {
  f.Link<uint16_t>("target", targetLinkId);
  f.Link<uint16_t>("gameCamera", gameCameraLinkId);
  f.Link<uint16_t>("canvas", canvasLinkId);
}

// Copies the whole record, because its three ids can be resolved only later, when the tree is
// linked.
void RGUIUIFightSceneFollow::ReadInPool(int index) { links_ = Record<UIFightSceneFollowItem>(index); }

void RGUIUIFightSceneFollow::OnLinkInNodeTree() {
  if (const RGUINode* target = Linked(links_.targetLinkId)) follow.target = target->transform.Get();
  // The link leads to the entity camera component, and the core needs the platform camera behind
  // it. If that cast fails, gameCamera becomes null; an unresolved link leaves it untouched.
  if (auto* camera = Linked<RGUICamera>(links_.gameCameraLinkId, ComType::Camera)) {
    follow.gameCamera = Cast<Camera>(camera->GetComponent());
  }
  // The field alone: its rectangle comes only with SetCanvas.
  if (Canvas* canvas = CanvasOf(Linked(links_.canvasLinkId))) follow.canvas = canvas;
}

void RGUIUIFightSceneFollow::OnAwakeInNodeTree() { follow.rectTransform = GetGameObject()->GetRectTransform(); }

void RGUIUIFightSceneFollow::OnEnableInNodeTree() {
  // Uses whatever target, camera and canvas are set by now; later changes take effect in the late
  // updates.
  follow.SyncPosition();
  RGUIRunners::AddLateUpdate(this, 1);
}

void RGUIUIFightSceneFollow::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

void RGUIUIFightSceneFollow::Release() {
  links_ = {0, 0, 0};
  follow.Reset();
}

void RGUIUIFightSceneFollow::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("Target", follow.target.Get());
  rows.Object("Camera", follow.gameCamera.Get());
  rows.Object("Canvas", follow.canvas.Get());
}

void UIFollowDistanceItem::Describe(RecordFields& f) {
  f.Field("minDistance", minDistance);
  f.Field("maxDistance", maxDistance);
  f.Field("fadeTime", fadeTime);
}

void UIFollowDistanceItem::ToClassic(ClassicNode& node) const {
  auto& follower = node.Add<UIFollowDistance>();
  follower.distance.minDistance = minDistance;
  follower.distance.maxDistance = maxDistance;
  follower.distance.fadeTime = fadeTime;
}

void RGUIUIFollowDistance::ReadInPool(int index) {
  const auto& item = Record<UIFollowDistanceItem>(index);
  distance.minDistance = item.minDistance;
  distance.maxDistance = item.maxDistance;
  distance.fadeTime = item.fadeTime;
}

void RGUIUIFollowDistance::OnAwakeInNodeTree() {
  // ReadInPool only copies the three stored numbers, so Derive has to come after it.
  distance.Derive();
  distance.element = node->transform.Get();
  // Taken only when the node is its own canvas node, so that the core is not handed a canvas that
  // belongs to an ancestor.
  if (node->canvasNode == node) distance.canvas = node->canvas.Get();
  const RGUINode* parent = node->parent;
  // The starting order comes from the direct parent, and only if that parent owns a canvas. With a
  // parent canvas at sorting order 20 it becomes 20; a canvas further up is not looked at, and the
  // core's value stays.
  if (parent && parent->canvasNode == parent && parent->canvas)
    distance.sortingOrderBegin = parent->canvas->SortingOrder();
}

void RGUIUIFollowDistance::OnEnableInNodeTree() {
  // The count is handed to the core here and in OnDisableInNodeTree, so the two calls have to stay
  // paired for it to match the number of enabled components.
  distance.Enable(totalCount);
  RGUIRunners::AddUpdate(this);
}

void RGUIUIFollowDistance::OnDisableInNodeTree() {
  distance.Disable(totalCount);
  RGUIRunners::RemoveUpdate(this);
}

// The count is passed on every update because other followers may have been enabled or disabled
// since the last one.
void RGUIUIFollowDistance::OnUpdate() { distance.Update(Time::DeltaTime(), totalCount); }

// Does not touch totalCount; that is left to the enable and disable pair.
void RGUIUIFollowDistance::Release() { distance.Reset(); }

void RGUIUIFollowDistance::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("minDistance", distance.minDistance);
  rows.Float("maxDistance", distance.maxDistance);
  rows.Float("fadeTime", distance.fadeTime);
}

}  // namespace Quorvel
