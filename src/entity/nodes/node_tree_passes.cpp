#include <algorithm>
#include <ranges>
#include <span>

#include "entity/components/rgui_com_block.h"
#include "entity/nodes/node_tree_state.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"

namespace Quorvel {

using namespace NodeTreeDetail;

namespace {

constexpr RGUINodeFlag kChangesOfThisFrame = RGUINodeFlag::Awake | RGUINodeFlag::ParentTransformPathChange |
                                             RGUINodeFlag::ParentNodeChange | RGUINodeFlag::CanvasNodeChange |
                                             RGUINodeFlag::ActiveStateChange |
                                             RGUINodeFlag::RectTransformDimensionsChange | RGUINodeFlag::ResumeUILogic;
constexpr RGUINodeFlag kChangesThatMoveSiblings =
    RGUINodeFlag::Awake | RGUINodeFlag::ParentTransformPathChange | RGUINodeFlag::ActiveStateChange |
    RGUINodeFlag::RectTransformDimensionsChange | RGUINodeFlag::LayoutChange;

/// Goes on counting across restarts, as the nodes keep their stamps.
uint32_t passRound = 0;
/// The depth whose nodes the render pass is visiting.
int renderingDepth = 0;

bool IsAwoken(const RGUINode& node) { return node.activeState >= ActiveState::Awake && !node.IsDestroy(); }

void CalcDirtyNodes() {
  for (size_t i = 0, count = tree.dirtyList.size(); i < count; ++i) {
    if (IsAwoken(*tree.dirtyList[i])) RGUINodeTree::MarkParentLayoutDirty(tree.dirtyList[i]);
  }
}

/// A depth that holds nodes this round, with its bucket.
struct FilledDepth {
  int depth;
  std::vector<Ref<RGUINode>>* nodes;
};
/// Lowest first. A few changed nodes sit at a few depths of a deep tree, and the passes visit and empty only those.
std::vector<FilledDepth> filledDepths;

/// Empties the dirty list, which from here on collects for the next frame.
void CalcDirtyDepthLists() {
  ++passRound;
  filledDepths.clear();
  for (RGUINode* node : tree.dirtyList) {
    node->ClearFlag(RGUINodeFlag::Dirty);
    if (!IsAwoken(*node) || std::exchange(node->passRound, passRound) == passRound) continue;
    auto& bucket = tree.dirtyDepthLists.At(node->depth);
    if (bucket.empty()) filledDepths.push_back({node->depth, &bucket});
    bucket.push_back(node);
  }
  std::ranges::sort(filledDepths, {}, &FilledDepth::depth);
  tree.dirtyList.clear();
}

/// A step that fails costs only its own node.
template <class Step>
void VisitDepth(const FilledDepth& depth, Step step) {
  for (const Ref<RGUINode> entry : *depth.nodes) {
    if (RGUINode* node = entry.Get()) Guarded([&] { step(*node); });
  }
}

void CalcLayout(RGUINode& node) {
  if (node.activeState == ActiveState::Enable) node.comBlock->OnCalcLayout();
}

void ControlLayout(RGUINode& node) {
  if (node.activeState != ActiveState::Enable) return;
  node.comBlock->OnControlLayout();
  node.ClearFlag(RGUINodeFlag::LayoutChange);
}

void Render(RGUINode& node) {
  if (!IsAwoken(node)) return;
  node.comBlock->OnRender();
  node.ClearFlag(kChangesOfThisFrame);
}

void RunPasses() {
  tree.updateState = UpdateState::CalcDirtying;
  CalcDirtyNodes();
  tree.updateState = UpdateState::CalcDepthing;
  CalcDirtyDepthLists();

  // The passes start at depth 1.
  const std::span<const FilledDepth> depths(std::ranges::upper_bound(filledDepths, 0, {}, &FilledDepth::depth),
                                            filledDepths.end());
  tree.updateState = UpdateState::CalcLayouting;
  for (const FilledDepth& depth : depths | std::views::reverse) VisitDepth(depth, CalcLayout);
  tree.updateState = UpdateState::ControlLayouting;
  for (const FilledDepth& depth : depths) VisitDepth(depth, ControlLayout);
  tree.updateState = UpdateState::Rendering;
  for (const FilledDepth& depth : depths) {
    renderingDepth = depth.depth;
    VisitDepth(depth, Render);
  }
  tree.updateState = UpdateState::None;

  for (const FilledDepth& depth : filledDepths) depth.nodes->clear();
  tree.dirtyDepthLists.maxDepth = 0;
}

/// The next sibling is taken first, since a layout step may move or destroy the node.
template <class Visit>
void ForEachValidChild(const RGUINode& parent, Visit visit) {
  for (RGUINode* child = parent.firstChild; child && child->parent == &parent;) {
    RGUINode* next = child->nextBrother;
    if (!child->IsInValid()) visit(*child);
    child = next;
  }
}

void ForceCalcLayout(RGUINode& node) {
  ForEachValidChild(node, ForceCalcLayout);
  if (!node.HasFlag(RGUINodeFlag::Dirty)) return;
  RGUINodeTree::MarkParentLayoutDirty(&node);
  node.comBlock->OnCalcLayout();
}

void ForceControlLayout(RGUINode& node) {
  if (node.HasFlag(RGUINodeFlag::Dirty)) node.comBlock->OnControlLayout();
  ForEachValidChild(node, ForceControlLayout);
}

void Unpark(RGUINode& node) {
  node.parkedUnder = nullptr;
  node.ClearFlag(RGUINodeFlag::OffUILogic | RGUINodeFlag::Dirty);
  RGUINodeTree::SetDirty(&node);
}

/// SetDirty past its tests, which most calls end at: kept apart, so that those need none of the registers it saves.
[[gnu::noinline]] void QueueDirty(RGUINode& node) {
  if (RGUINodeTree::TryOffUILogic(node)) return node.SetFlag(RGUINodeFlag::ResumeUILogic);
  if (tree.updateState == UpdateState::CalcDepthing) {
    // The depth pass walks the dirty list: what joins it now would be lost, or break the walk.
    return Log::Error("[RGUINoeTree] SetDirty, BigBug!!! 不能在此阶段设置SetDirty: {}", node.Name());
  }
  node.SetFlag(RGUINodeFlag::Dirty);
  tree.dirtyList.push_back(&node);
}

}  // namespace

void RGUINodeTree::SetDirty(RGUINode* node) {
  using enum RGUINodeFlag;
  if (!node || !node->entity) return;
  if (!node->HasFlag(ResumeUILogic)) {
    if (node->HasFlag(Dirty | OffUILogic | IgnoreDirty)) return;
    if (node->activeState != ActiveState::Enable && node->activeState != ActiveState::None) return;
  }
  QueueDirty(*node);
}

bool RGUINodeTree::IsStillToRender(const RGUINode& node) {
  return tree.updateState == UpdateState::Rendering && node.passRound == passRound && node.depth > renderingDepth;
}

void RGUINodeTree::MarkParentLayoutDirty(RGUINode* node) {
  if (!node) return;
  const bool isEnabled = node->activeState == ActiveState::Enable;
  if (!node->HasFlag(isEnabled ? kChangesThatMoveSiblings : RGUINodeFlag::ActiveStateChange)) return;
  for (RGUINode* above = node->parent; above && above->IsActive() && above->comBlock->TryGetLayoutCom();
       above = above->parent) {
    SetDirty(above);
  }
}

void RGUINodeTree::OnWillRenderCanvases() {
  if (tree.updateState != UpdateState::None) return;
  Guarded(RGUIRunners::OnPreWillRenderCanvases);
  if (!tree.dirtyList.empty()) RunPasses();
  Guarded(RGUIRunners::OnPostWillRenderCanvases);
}

void RGUINodeTree::ForceRebuildLayoutImmediate(SceneObject* go) {
  RGUINode* node = GetNodeInGo(go);
  if (!node) return;
  ForEachValidChild(*node, ForceCalcLayout);
  if (node->HasFlag(RGUINodeFlag::Dirty)) node->comBlock->OnCalcLayout();
  ForceControlLayout(*node);
}

bool RGUINodeTree::TryOffUILogic(RGUINode& node) {
  RGUINode* root = node.logicRootNode;
  if (!root || !root->HasFlag(RGUINodeFlag::OffUILogic)) return false;
  node.SetFlag(RGUINodeFlag::OffUILogic);
  if (std::exchange(node.parkedUnder, root) != root) tree.offUILogicNodesDic[root].push_back(&node);
  return true;
}

void RGUINodeTree::SetIsOffLoigcInLogicRoot(SceneObject* logicRootGo, bool isOffUILogic) {
  RGUINode* root = GetNodeInGo(logicRootGo);
  if (!root || root->logicRootNode != root) return;
  if (isOffUILogic) return root->SetFlag(RGUINodeFlag::OffUILogic);

  Unpark(*root);
  const auto parked = tree.offUILogicNodesDic.find(root);
  if (parked == tree.offUILogicNodesDic.end()) return;
  for (RGUINode* node : parked->second) {
    if (node->parkedUnder == root) Unpark(*node);
  }
  parked->second.clear();
}

}  // namespace Quorvel
