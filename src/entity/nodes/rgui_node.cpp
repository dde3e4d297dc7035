/*
 * Keeps a node's place in the tree and what it takes from above (depth, canvas and logic root),
 * along with its clip and its handles to the scene object's components. A move goes through
 * ChangeParentNode, which unlinks, relinks and then has the node take over the new parent's
 * values. That step reads the direct parent alone, so parents must be brought up to date before
 * their children. A clip is recorded in the node and passed to its canvas renderer, and the node
 * tree is asked for another pass where needed.
 */
#include "entity/nodes/rgui_node.h"

#include "entity/components/rgui_com_block.h"
#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

void StoreClipRect(RGUINode& node, bool useClipRect, bool validRect, const Rect& rect) {
  node.clipRect = rect;
  node.SetFlag(RGUINodeFlag::UseRectMas2DClipRect, useClipRect);
  node.SetFlag(RGUINodeFlag::RectMas2DVaildRect, validRect);
}

}  // namespace

RGUINode& RGUINode::RootNode() {
  static RGUINode& root = *new RGUINode;
  return root;
}

bool RGUINode::IsOffUILogic() { return HasFlag(RGUINodeFlag::OffUILogic) || RGUINodeTree::TryOffUILogic(*this); }

SceneObject* RGUINode::GetGameObject() const { return entity ? &entity->GetObject() : nullptr; }

const std::string& RGUINode::Name() const { return entity ? entity->Name() : Object::Name(); }

// Appends at the tail. A node that was unlinked but still names its parent is refused too, which
// is why ChangeParentNode sets the parent to null first.
void RGUINode::AddChildNode(RGUINode& node) {
  if (node.parent) return Log::Error("[RGUINode] AddChildNode失败: 请先从父节点中移除");
  node.parent = this;
  node.prevBrother = lastChild;
  (lastChild ? lastChild->nextBrother : firstChild) = &node;
  lastChild = &node;
}

void RGUINode::RemoveChildNodeInDestroy(RGUINode& node) {
  if (node.parent != this) return Log::Error("[RGUINode] RemoveChildNode失败: 未在对应父节点下");
  // An unlinked node has no brothers, so going on would set both firstChild and lastChild to null
  // and lose the whole list.
  if (!node.IsLinked()) return;
  (node.prevBrother ? node.prevBrother->nextBrother : firstChild) = node.nextBrother;
  (node.nextBrother ? node.nextBrother->prevBrother : lastChild) = node.prevBrother;
  node.prevBrother = node.nextBrother = nullptr;
}

void RGUINode::ChangeParentNode(RGUINode& newParent) {
  // A node that names this parent but is no longer in its list goes on, and is listed again as the
  // last child.
  if (&newParent == parent && IsLinked()) return;
  if (parent) parent->RemoveChildNodeInDestroy(*this);
  parent = nullptr;
  newParent.AddChildNode(*this);
  UpdateNodeInParentPathChange();
}

void RGUINode::UpdateNodeInParentPathChange() {
  depth = parent->depth + 1;
  // A node with its own canvas keeps it wherever it moves. The flag is raised only if the canvas
  // node really differs.
  if (canvasNode != this && canvasNode != parent->canvasNode) {
    canvas = parent->canvas;
    canvasNode = parent->canvasNode;
    SetFlag(RGUINodeFlag::CanvasNodeChange);
  }
  if (logicRootNode == this || logicRootNode == parent->logicRootNode) return;

  logicRootNode = parent->logicRootNode;
  // Under a root that is off the node stays parked. Otherwise its parking marks are wiped before
  // it is queued under the new root.
  if (RGUINodeTree::TryOffUILogic(*this)) return;
  parkedUnder = nullptr;
  ClearFlag(RGUINodeFlag::OffUILogic | RGUINodeFlag::Dirty);
  RGUINodeTree::SetDirty(this);
}

void RGUINode::MarkLogicRootTransform() {
  logicRootNode = this;
  SetFlag(RGUINodeFlag::LogicRootTransfom);
}

// With the root null, the next UpdateNodeInParentPathChange takes the parent's.
void RGUINode::UnmarkLogicRootTransform() {
  logicRootNode = nullptr;
  ClearFlag(RGUINodeFlag::LogicRootTransfom);
}

bool RGUINode::AcceptsClip() const {
  const RGUICom* graphic = comBlock ? comBlock->TryGetGraphicCom() : nullptr;
  return !graphic || !graphic->IsEnabled() || graphic->IsMaskable();
}

// Leaves the renderer and RectMask2DCull alone, so a later SetClipRect with the same values can
// still find the clip not shown and apply it.
void RGUINode::KeepClipRect(bool useClipRect, bool validRect, const Rect& rect) {
  if (AcceptsClip()) StoreClipRect(*this, useClipRect, validRect, rect);
}

void RGUINode::SetClipRect(bool useClipRect, bool validRect, const Rect& rect) {
  CanvasRenderer* renderer = canvasRenderer.Get();
  // A mask with an empty rectangle (true, false) culls the node; no mask (false, false) merely
  // leaves it unclipped.
  const bool isCulled = useClipRect && !validRect;
  const bool isKept = HasFlag(RGUINodeFlag::UseRectMas2DClipRect) == useClipRect &&
                      HasFlag(RGUINodeFlag::RectMas2DVaildRect) == validRect &&
                      HasFlag(RGUINodeFlag::RectMask2DCull) == isCulled && clipRect == rect;
  // Without a renderer there is nothing to compare, so the stored state alone decides.
  const bool isShown = !renderer || (validRect ? !HasFlag(RGUINodeFlag::IgnoreDirty) && renderer->ClipRect() == rect
                                               : !renderer->ClipRect() && (!useClipRect || renderer->Cull()));
  // The same clip again, as a node takes its parent's after the mask has set it: nothing to show anew.
  if (!(isKept && isShown)) ChangeClipRect(useClipRect, validRect, rect);
}

// Apart from the test above, so that a call that finds the clip shown already needs none of the registers this saves.
[[gnu::noinline]] void RGUINode::ChangeClipRect(bool useClipRect, bool validRect, const Rect& rect) {
  // Returns before anything is stored, so a graphic that is not maskable keeps its former clip
  // state.
  if (!AcceptsClip()) return;
  CanvasRenderer* renderer = canvasRenderer.Get();
  const bool isCulled = useClipRect && !validRect;
  StoreClipRect(*this, useClipRect, validRect, rect);
  SetFlag(RGUINodeFlag::RectMask2DCull, isCulled);
  if (renderer) {
    if (validRect) {
      // SetClipRect takes a valid clip as not shown while this flag is set, so leaving it would
      // bring every repeat of the same clip back here.
      ClearFlag(RGUINodeFlag::IgnoreDirty);
      renderer->EnableRectClipping(rect);
    } else {
      renderer->DisableRectClipping();
      if (useClipRect) renderer->SetCull(true);
    }
  }
  // The render pass shows the new clip when it comes to the node; one that it has passed shows it in the next.
  if (!RGUINodeTree::IsStillToRender(*this)) RGUINodeTree::SetDirty(this);
}

bool RGUINode::IsOutOfRectClip() const {
  return HasFlag(RGUINodeFlag::UseRectMas2DClipRect) && !clipRect.Ordered().Overlaps(GetRootCanvasRect());
}

bool RGUINode::RaycastInParentMask(Vector2 uiPoint) const {
  return !HasFlag(RGUINodeFlag::UseRectMas2DClipRect) || clipRect.Contains(uiPoint);
}

Rect RGUINode::GetRootCanvasRect() const {
  if (!rectTransform) return {};
  std::array<Vector3, 4> corners = rectTransform->WorldCorners();
  if (canvas) {
    const Matrix4x4 toCanvas = canvas->RootCanvas().GetTransform().WorldToLocal();
    for (Vector3& corner : corners) corner = toCanvas.MultiplyPointAffine(corner);
  }
  // Starts from a corner, not from an empty rectangle at the origin, which would stretch the box
  // to the origin. A square of side 2 turned by 45 degrees about (0, 0) gives a box from about
  // -1.41 to 1.41 on both axes.
  Rect box = Rect::At(corners[0].XY(), {});
  for (const Vector3& corner : corners) box = Union(box, Rect::At(corner.XY(), {}));
  return box;
}

int RGUINode::GetStencilDepth() const {
  int masks = 0;
  // Starts at the parent and stops before the canvas node, so a mask on the node itself or on that
  // canvas node is not counted.
  for (const RGUINode* above = parent; above && above != canvasNode; above = above->parent) {
    if (above->FindCom(ComType::Mask)) ++masks;
  }
  return masks;
}

RGUICom* RGUINode::FindCom(ComType kind) const { return comBlock ? comBlock->GetCom(kind) : nullptr; }
RGUICom* RGUINode::FindOrAddCom(ComType kind) { return comBlock ? comBlock->GetOrAddCom(kind) : nullptr; }

RGUINode* RGUINode::GetLinkEntityNode(int linkId) const {
  if (!awakeBathcher) return nullptr;
  // Descendants have the link ids right after the node's own. With linkId 10 and 4 descendants, 10
  // to 14 lie inside, 9 and 15 outside.
  const bool isOutsideSubtree = linkId < entity->linkId || linkId > entity->linkId + linkChildrenCount;
  return awakeBathcher->GetLinkEntityNode(linkId, isOutsideSubtree);
}

std::vector<Ref<RGUINode>> RGUINode::GetLinkEntityNodes(std::span<const int32_t> linkIds) const {
  std::vector<Ref<RGUINode>> nodes;
  nodes.reserve(linkIds.size());
  // An id without a node still adds a null entry, so results stay aligned with linkIds.
  for (int32_t linkId : linkIds) nodes.push_back(GetLinkEntityNode(linkId));
  return nodes;
}

void RGUINode::SetGoActive(bool isActive) { transform->GetObject().SetActive(isActive); }

void RGUINode::SetTransformParent(Transform* parentTransform, bool worldPositionStays) {
  transform->SetParent(parentTransform, worldPositionStays);
}

void RGUINode::SetTransformParent(RGUINode& parentNode, bool worldPositionStays) {
  SetTransformParent(parentNode.transform.Get(), worldPositionStays);
}

void RGUINode::FindEngineComponents() {
  const SceneObject& go = *GetGameObject();
  transform = &go.GetTransform();
  RectTransform* rect = go.GetRectTransform();
  rectTransform = rect;
  // Without a rect transform, the canvas fields and IgnoreDirty stay as they were.
  if (!rect) return;

  canvasRenderer = go.GetComponent<CanvasRenderer>();
  if (Canvas* own = go.GetComponent<Canvas>()) {
    canvas = own;
    canvasNode = this;
  } else if (parent) {
    canvas = parent->canvas;
    canvasNode = parent->canvasNode;
  }
  if (activeState != ActiveState::None) ClearFlag(RGUINodeFlag::IgnoreDirty);
}

void RGUINode::OnRemoveScriptReference() {
  SceneObject& go = *GetGameObject();
  go.Recycle();
  for (Component* component : go.Components()) component->Recycle();
  comBlock->OnRemoveScriptReference();
  // The components still need these when they are released.
  FindEngineComponents();
}

// Does not touch the neighbours, so the node must be out of its parent's list and have no children
// left that name it. The zero id makes IsNodeValid fail for every id handed out; poolSlot and
// passRound carry over into the next life.
void RGUINode::Clear() {
  nodeId = depth = flag = linkChildrenCount = 0;
  activeState = ActiveState::None;
  parent = firstChild = lastChild = prevBrother = nextBrother = nullptr;
  canvasNode = logicRootNode = parkedUnder = nullptr;
  entity = nullptr;
  comBlock = nullptr;
  transform = nullptr;
  rectTransform = nullptr;
  canvasRenderer = nullptr;
  canvas = nullptr;
  awakeBathcher = destoryBatcher = nullptr;
  clipRect = kNoClip;
  Recycle();
}

}  // namespace Quorvel
