#include <algorithm>

#include "entity/components/rgui_com_block.h"
#include "entity/components/rgui_entity.h"
#include "entity/nodes/node_tree_state.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "foundation/containers/object_pool.h"

namespace Quorvel {

using namespace NodeTreeDetail;

namespace {

constexpr RGUINodeFlag kWaitingForDestruction = RGUINodeFlag::WaitDestroyGo | RGUINodeFlag::WaitDestroyGoRoot;

void Unlink(RGUINode& node) {
  if (node.parent) node.parent->RemoveChildNodeInDestroy(node);
}

void UpdateDescendants(RGUINode& node) {
  for (RGUINode* child = node.firstChild; child; child = child->nextBrother) {
    child->UpdateNodeInParentPathChange();
    UpdateDescendants(*child);
  }
}

/// Finds a place in the tree for a node that has outlived its own destruction, or its parent.
void Rehang(RGUINode& node, RGUINode& parent) {
  node.ChangeParentNode(parent);
  UpdateDescendants(node);
}

void GetDestroyNodes(const RGUINode& target, RGUINodeTreeBatcher& batcher) {
  for (RGUINode* child = target.firstChild; child; child = child->nextBrother) {
    if (child->IsDie()) continue;
    batcher.AddDestroyNode(*child);
    GetDestroyNodes(*child, batcher);
  }
}

void Disable(RGUINode& node) {
  if (node.activeState != ActiveState::Enable) return;
  node.activeState = ActiveState::Disable;
  node.comBlock->OnActiveStateChanged();
}

/// Runs the destroy hooks and takes the node out of the tree. False if a hook had the engine end it meanwhile.
bool Destroy(RGUINode& node) {
  const int life = node.nodeId;
  // Both come first, so that a hook which moves the object can bring neither it nor its children back to life.
  node.activeState = ActiveState::Destroy;
  node.GetGameObject()->SetActive(false);
  node.comBlock->OnDestroyInNodeTree();
  if (node.nodeId != life) return false;

  if (auto* creation = std::exchange(node.awakeBathcher, nullptr)) creation->OnNodeLost();
  // The scripts lose the node before the next one's hooks run; the registry is then told of the life that ended.
  const Ref<SceneObject> endedLife = node.GetGameObject();
  node.OnRemoveScriptReference();
  if (RGUINodeTree::onDestroyGo) RGUINodeTree::onDestroyGo(endedLife, life);
  if (node.logicRootNode == &node) tree.offUILogicNodesDic.erase(&node);
  if (node.HasFlag(RGUINodeFlag::LayoutGroupChild)) {
    // The node may have been rendered since it was disabled, but its group has yet to close the gap.
    node.SetFlag(RGUINodeFlag::ActiveStateChange);
    RGUINodeTree::MarkParentLayoutDirty(&node);
  }
  Unlink(node);
  node.parent = nullptr;
  return true;
}

/// What the engine object's end leaves of the node: a place in the release queue of its depth.
void OnDestroyNodeGo(RGUINode& node) {
  if (node.HasFlag(RGUINodeFlag::WaitRelease)) {
    Log::Error("[RGUINodeTree] OnDestroyNodeGo, BigBug!!!! 当前Node节点已是WaitRelease状态，可能重复释放: {}, {}, {}",
               node.Name(), node.flag, static_cast<int>(node.activeState));
    return;  // Queued once already; a second place would release it twice.
  }
  node.SetFlag(RGUINodeFlag::WaitRelease);
  ++tree.waitReleaseNodeCount;
  tree.waitReleaseQueue.At(node.depth).push_back(&node);
}

void ReturnToPool(RGUINode& node) {
  Unlink(node);
  while (node.firstChild) Rehang(*node.firstChild, RGUINode::RootNode());
  if (node.HasFlag(RGUINodeFlag::WaitRelease)) --tree.waitReleaseNodeCount;
  node.entity->Release();
  node.Clear();
  nodePool.Release(node);
}

void CollectChildrenFirst(RGUINode& parent, std::vector<Ref<RGUINode>>& nodes) {
  for (RGUINode* child = parent.firstChild; child; child = child->nextBrother) {
    CollectChildrenFirst(*child, nodes);
    nodes.push_back(child);
  }
}

}  // namespace

void NodeTreeDetail::FollowParentsFate(RGUINode& node) {
  if (node.HasFlag(RGUINodeFlag::WaitDestroyGoRoot)) return;
  RGUINodeTreeBatcher* batcher = node.parent->destoryBatcher;
  if (batcher == node.destoryBatcher) return;
  if (batcher) return batcher->AddDestroyNode(node);
  node.destoryBatcher = nullptr;
  node.ClearFlag(RGUINodeFlag::WaitDestroyGo);
}

void NodeTreeDetail::SimulateDestroyAllNodes(RGUINode& root) {
  std::vector<Ref<RGUINode>> nodes;
  CollectChildrenFirst(root, nodes);
  // Those that were destroyed just now have left the tree, but are still owed their hooks.
  RGUINodeTree::UpdateDestroyNodes();
  for (const Ref<RGUINode> node : nodes) {
    if (node) Disable(*node);
  }
  for (const Ref<RGUINode> node : nodes) {
    if (!node || node->activeState != ActiveState::Disable) continue;
    node->activeState = ActiveState::Destroy;
    node->comBlock->OnDestroyInNodeTree();
  }
}

bool RGUINodeTree::DestroyNodes(SceneObject* go) {
  RGUINode* node = GetNodeInGo(go);
  if (!node) return false;
  if (node->IsDestroy()) {
    // Only its own destroy hooks still find it: once they are done it waits for release and has no node to find.
    // No call stack is at hand here; its place in the message stays empty.
    Log::Error("[RGUINodeTree] DestroyNodes BigBug!!!, 该obj已被删除: {}, {}", node->Name(), "");
    return false;
  }
  if (node->HasFlag(RGUINodeFlag::WaitDestroyGoRoot)) return true;

  // Marked before any hook runs, so that a disable hook which destroys it again finds the work done.
  node->SetFlag(RGUINodeFlag::WaitDestroyGoRoot);
  const int life = node->nodeId;
  Unlink(*node);
  go->SetActive(false);
  if (node->nodeId != life) return true;

  if (!node->parent || !node->parent->HasFlag(RGUINodeFlag::LogicRootTransfom)) {
    const bool wasMoving = std::exchange(tree.isMovingIntoPool, true);
    go->GetTransform().SetParent(RGUIGameObjectPool::GetRootTransform(), false);
    tree.isMovingIntoPool = wasMoving;
  }
  if (node->HasFlag(RGUINodeFlag::WaitDestroyGo)) return true;

  RGUINodeTreeBatcher& batcher = RGUINodeTreeBatcher::Get();
  batcher.AddDestroyNode(*node);
  GetDestroyNodes(*node, batcher);
  tree.waitDestoryBatchers.push_back(&batcher);
  return true;
}

// A node that is still enabled is not reported: the engine disables what moves into a dying subtree only after the
// move, and a deactivation asked for inside another object's activation hooks only after that activation. The destroy
// step reports a node that is still enabled when its turn comes.
void RGUINodeTreeBatcher::AddDestroyNode(RGUINode& node) {
  const int state = static_cast<int>(node.activeState);
  if (node.IsDestroy()) {
    return Log::Error("[RGUINodeTreeBatcher] AddDestroyNode BigBug!!! Go已经被释放 {}, {}, {}", node.Name(), state,
                      node.nodeId);
  }
  if (node.destoryBatcher == this) {
    return Log::Error("[RGUINodeTreeBatcher] AddDestroyNode BigBug!!! 重复添加到同一个Batcher中 {}, {}, {}",
                      node.Name(), state, node.nodeId);
  }
  if (node.HasFlag(RGUINodeFlag::WaitRelease)) {
    return Log::Error("[RGUINodeTreeBatcher] AddDestroyNode BigBug!!! Node节点已经进入Relese状态 {}, {}, {}",
                      node.Name(), state, node.nodeId);
  }
  node.destoryBatcher = this;
  node.SetFlag(RGUINodeFlag::WaitDestroyGo);
  waitNodes_.push_back(&node);
}

bool RGUINodeTreeBatcher::MayDestroy(const RGUINode& node, size_t index) const {
  if (node.destoryBatcher != this) return false;
  const int state = static_cast<int>(node.activeState);
  if (node.HasFlag(RGUINodeFlag::WaitRelease) || node.IsDestroy()) {
    // A node that left the batch and came back to it is listed twice, and its earlier entry has destroyed it.
    if (std::find(waitNodes_.begin(), waitNodes_.begin() + static_cast<std::ptrdiff_t>(index), &node) !=
        waitNodes_.begin() + static_cast<std::ptrdiff_t>(index)) {
      return false;
    }
    if (node.HasFlag(RGUINodeFlag::WaitRelease)) {
      Log::Error("[RGUINodeTreeBatcher] DestroyNodes BigBug!!! Go还未释放，Node节点已经进入Relese状态 {}, {}, {}",
                 node.Name(), state, node.nodeId);
    } else {
      Log::Error("[RGUINodeTreeBatcher] DestroyNodes BigBug!!! 重复释放! {}, {}, {}", node.Name(), state, node.nodeId);
    }
    return false;
  }
  if (node.activeState == ActiveState::Enable) {
    Log::Error("[RGUINodeTreeBatcher] DestroyNodes BigBug!!! 当前是Enable状态! {}, {}, {}, {}, {}", node.Name(), state,
               node.nodeId, node.GetGameObject()->ActiveInHierarchy(), waitNodes_.front()->Name());
    return false;
  }
  const RGUINode& parent = *node.parent;
  const bool isParentSpared = !parent.IsDie() || parent.activeState == ActiveState::Enable;
  if (isParentSpared && !node.HasFlag(RGUINodeFlag::WaitDestroyGoRoot)) {
    Log::Error(
        "[RGUINodeTreeBatcher] DestroyNodes BigBug!!! 父节点不处于Destroy状态, 可能救活或加到另一个bather, "
        "但该节点并未跟随到 {}, {}, {}, {}",
        node.nodeId, node.Name(), state, node.nodeId);
    return false;
  }
  return true;
}

void RGUINodeTreeBatcher::DestroyNodes() {
  if (waitNodes_.front()->destoryBatcher == this) DropLinkCache(*waitNodes_.front());

  // By index: a destroy hook may move more nodes into the subtree.
  for (size_t i = 0; i < waitNodes_.size(); ++i) {
    RGUINode& node = *waitNodes_[i];
    if (MayDestroy(node, i)) {
      if (Destroy(node)) OnDestroyNodeGo(node);
    } else if (node.destoryBatcher == this && !node.IsDestroy()) {
      node.destoryBatcher = nullptr;
      node.ClearFlag(kWaitingForDestruction);
      Rehang(node, RGUINodeTree::NodeOrRoot(node.entity->GetTransform().Parent()));
    }
  }
  for (RGUINode* node : waitNodes_) {
    if (node->destoryBatcher != this) continue;
    node->destoryBatcher = nullptr;
    node->ClearFlag(kWaitingForDestruction);
  }
}

void RGUINodeTree::UpdateDestroyNodes() {
  if (tree.waitDestoryBatchers.empty() || tree.isInBatchDestroying) return;
  const auto due = ListPool<RGUINodeTreeBatcher*>::Get();
  due->assign(tree.waitDestoryBatchers.begin(), tree.waitDestoryBatchers.end());
  tree.waitDestoryBatchers.clear();

  tree.isInBatchDestroying = true;
  for (RGUINodeTreeBatcher* batcher : *due) {
    batcher->DestroyNodes();
    batcher->Release();
  }
  tree.isInBatchDestroying = false;
}

void RGUINodeTree::Update() {
  auto& queues = tree.waitReleaseQueue;
  for (int budget = kReleasesPerUpdate; budget > 0 && tree.waitReleaseNodeCount > 0;) {
    std::deque<Ref<RGUINode>>& deepest = queues.At(queues.maxDepth);
    if (deepest.empty()) {
      --queues.maxDepth;
      continue;
    }
    RGUINode* node = deepest.front().Get();
    deepest.pop_front();
    --budget;
    if (!node) continue;  // The engine ended it first, and it went back to the pool at once.
    const std::string_view why = !node->HasFlag(RGUINodeFlag::WaitRelease) ? "Go节点不是在WaitRelease状态"
                                 : !node->IsDestroy()                      ? "Go节点不是在Destroy状态"
                                 : !node->entity                           ? "可能重复清理Node"
                                                                           : "";
    if (why.empty()) {
      ReleaseNode(*node, false);
      continue;
    }
    // Dropped from the count and the queue, so that nothing releases it twice.
    --tree.waitReleaseNodeCount;
    node->ClearFlag(RGUINodeFlag::WaitRelease);
    Log::Error("[RGUINodeTree] UpdateReleaseNodes, BigBug!!!, {}: {}, {}, {}", why,
               node->entity ? node->Name() : std::string_view("None"), node->flag, static_cast<int>(node->activeState));
  }
}

void RGUINodeTree::ReleaseNode(RGUINode& node, bool isInCancelAsyncCreate) {
  // A cancelled creation releases nodes that were never destroyed, so their handles end here.
  if (isInCancelAsyncCreate || !node.IsDestroy()) node.OnRemoveScriptReference();
  RGUIGameObjectPool::AddGoBackPoolNode(node);
  ReturnToPool(node);
}

void RGUINodeTree::OnEntityDestroy(RGUINode* node) {
  if (!node) return;
  const int life = node->nodeId;
  node->SetFlag(RGUINodeFlag::WaitDestroyGoRoot);
  if (!node->IsDestroy()) {
    RGUINodeTreeBatcher::DropLinkCache(*node);
    Disable(*node);
    if (node->nodeId != life || !Destroy(*node)) return;
  }
  while (node->nodeId == life && node->firstChild) OnEntityDestroy(node->firstChild);
  if (node->nodeId == life) ReturnToPool(*node);
}

}  // namespace Quorvel
