/*
 * Creates nodes for scene objects and keeps each node's parent and active state in line with what
 * the engine reports of its object. CreateNodes builds the nodes of a whole subtree into one
 * batch, which then awakes them together; later events set flags on a node and queue it with
 * SetDirty. All of this shares the tree state and the pool of nodes, so Initialize has to come
 * first. OnGameStop unbinds the nodes but keeps their memory for the next start.
 */
#include "entity/nodes/rgui_node_tree.h"

#include "entity/components/rgui_com_block.h"
#include "entity/components/rgui_entity.h"
#include "entity/nodes/node_tree_state.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"

namespace Quorvel {

// Both live on the heap behind references and are never destroyed, so code that runs while the
// process exits can still use them.
NodeTreeDetail::TreeState& NodeTreeDetail::tree = *new TreeState;
LowestFreeList<RGUINode>& NodeTreeDetail::nodePool = *new LowestFreeList<RGUINode>;

using namespace NodeTreeDetail;

namespace {

/// Every node ever made. They come from the object heap, which carves them in turn from runs of their size, so that
/// the passes over a large tree walk its nodes in the order of their addresses, as the pool hands them out, and the
/// processor fetches them ahead. They outlive restarts, so that a pointer to one never dangles, and are never freed.
std::vector<RGUINode*>& allNodes = *new std::vector<RGUINode*>;

RGUINode& MakeNode() { return *allNodes.emplace_back(new RGUINode); }

RGUINode& TakeNode() {
  if (RGUINode* node = nodePool.Take()) return *node;
  return nodePool.Adopt(MakeNode());
}

// Parents enter the batch before their children, so the object adopted first is at its front,
// which AwakeNodes takes as the root.
RGUINode& AdoptSubtree(SceneObject& go, RGUINode& parent, RGUINodeTreeBatcher& batcher) {
  RGUINode& node = RGUINodeTree::CreateNode(go, parent, batcher);
  node.entity->CalcComponentId();
  for (Transform* child = go.GetTransform().FirstChild(); child; child = child->NextSibling()) {
    const auto* entity = child->GetObject().GetComponent<RGUIEntity>();
    // A child that already has a node keeps it and is only hung under its new parent.
    if (entity && entity->node) {
      RGUINodeTree::OnEntityTransformParentChanged(entity->node);
    } else if (const RGUINode& added = AdoptSubtree(child->GetObject(), node, batcher); added.entity->linkId >= 0) {
      // An added child with 2 linked nodes counted below it brings 3. One without a link id adds
      // nothing to the count, though the condition has adopted it all the same.
      node.linkChildrenCount += added.linkChildrenCount + 1;
    }
  }
  return node;
}

// Events are dropped for a null or destroyed node, and while the tree is not initialized.
bool Hears(const RGUINode* node) { return node && tree.isInitialized && !node->IsDestroy(); }

void MarkChange(RGUINode* node, RGUINodeFlag change) {
  if (!Hears(node)) return;
  node->SetFlag(change);
  RGUINodeTree::SetDirty(node);
}

// Called when a moved node has ended up under the root node, to tell a plain parent object, which
// goes unlogged, from one whose node is gone. It only logs.
void CheckNewParent(const RGUINode& node, const Transform* engineParent) {
  const auto* entity = engineParent ? engineParent->GetObject().GetComponent<RGUIEntity>() : nullptr;
  if (!entity) return;
  const RGUINode* parent = entity->node;
  if (parent && parent->IsDestroy()) {
    Log::Error(
        "[RGUINodeTree] OnEntityTransformParentChanged, BigBug!!!! 将go挂载到了一个已被释放的物体上: {}, {}, {}, {}, "
        "{}",
        node.Name(), node.flag, parent->Name(), parent->flag, static_cast<int>(parent->activeState));
  }
  if (parent && parent->HasFlag(RGUINodeFlag::WaitRelease)) {
    Log::Error(
        "[RGUINodeTree] OnEntityTransformParentChanged, BigBug!!!! 将go挂载到了一个已待清理的Node上: {}, {}, {}, {}, "
        "{}",
        node.Name(), node.flag, parent->Name(), parent->flag, static_cast<int>(parent->activeState));
  }
  if (parent || !RGUIEngine::IsDebug()) return;
  if (engineParent->IsChildOf(*RGUIGameObjectPool::GetRootTransform())) {
    Log::Error("[RGUINodeTree] OnEntityTransformParentChanged BigBug!!, 父节点已在池中: {}, {}", node.Name(),
               engineParent->Name());
  } else if (RGUIGameObjectPool::IsWaitingBack(engineParent->GetObject())) {
    // No call stack is at hand here; its place in the message stays empty.
    Log::Error("[RGUINodeTree] OnEntityTransformParentChanged BigBug!!, 父节点正在回池{}, {}, {}", node.Name(),
               engineParent->Name(), "");
  }
}

/// Moves that break an invariant of the tree, logged; the move itself goes on. A parent that waits for release is
/// never looked up, and is kept only by the children that its own destroy step moves.
void CheckMove(const RGUINode& node, const RGUINode& parent) {
  const auto report = [&](std::string_view what) {
    Log::Error("[RGUINodeTree] OnEntityTransformParentChanged, BigBug!!!! {}: {}, {}, {}, {}, {}", what, node.Name(),
               node.flag, parent.Name(), parent.flag, static_cast<int>(parent.activeState));
  };
  if (node.HasFlag(RGUINodeFlag::WaitRelease)) report("Node已经在等待清理，仍被继续使用");
  if (parent.HasFlag(RGUINodeFlag::WaitDestroyGo) && !node.HasFlag(RGUINodeFlag::WaitDestroyGo) &&
      !parent.destoryBatcher) {
    report("父节点是正在等待释放状态，但是Bather已经为null");
  }
}

}  // namespace

void RGUINodeTree::Initialize() {
  tree.isInitialized = true;
  tree.canvasListener = Canvas::WillRenderCanvases().Add(&OnWillRenderCanvases);
  nodePool.Reserve(kStartNodeCount);
  while (allNodes.size() < kStartNodeCount) nodePool.Adopt(MakeNode());
  // On the first start this makes the 16384 nodes just adopted idle. On a later one allNodes is
  // already large enough, so the loop adds nothing and the nodes of the last run are taken back
  // here.
  nodePool.ReleaseAll();
}

// The order matters: the batches are released while tree still lists them, and each entity is
// unbound through its node before that node is cleared.
void RGUINodeTree::OnGameStop() {
  SimulateDestroyAllNodes(RGUINode::RootNode());
  Canvas::WillRenderCanvases().Remove(tree.canvasListener);
  for (RGUINodeTreeBatcher* batcher : tree.waitDestoryBatchers) batcher->Release();
  for (RGUINode* node : allNodes) {
    if (!node->entity) continue;
    node->entity->Unbind();
    node->Clear();
  }
  RGUINode::RootNode().Clear();
  tree = {};
}

RGUINode* RGUINodeTree::GetNodeInGo(const SceneObject* go) {
  const RGUIEntity* entity = go ? go->GetComponent<RGUIEntity>() : nullptr;
  // An entity can still point to its node while that waits for release; such a node counts as
  // gone.
  return entity && entity->node && !entity->node->HasFlag(RGUINodeFlag::WaitRelease) ? entity->node : nullptr;
}

RGUINode& RGUINodeTree::NodeOrRoot(const Transform* transform) {
  RGUINode* node = transform ? GetNodeInGo(&transform->GetObject()) : nullptr;
  return node ? *node : RGUINode::RootNode();
}

int RGUINodeTree::GetPoolNodeCount() { return tree.isInitialized ? static_cast<int>(nodePool.IdleCount()) : 0; }
int RGUINodeTree::TotalNodeCount() { return tree.isInitialized ? static_cast<int>(allNodes.size()) : 0; }
int RGUINodeTree::WaitReleaseNodeCount() { return tree.waitReleaseNodeCount; }

RGUINode& RGUINodeTree::CreateNode(SceneObject& go, RGUINode& parent, RGUINodeTreeBatcher& batcher) {
  RGUIEntity& entity = *go.GetOrAddComponent<RGUIEntity>();
  RGUINode& node = TakeNode();
  // Each life of a recycled node gets a new id, by which a caller can tell that the node it holds
  // has been reused meanwhile.
  node.nodeId = ++tree.nodeIncId;
  node.depth = parent.depth + 1;
  parent.AddChildNode(node);
  entity.Initialize(node);
  node.FindEngineComponents();
  // The batch reads the link id through node.entity, so the entity has to be bound by now.
  batcher.AddAwakeNode(node);

  node.logicRootNode = parent.logicRootNode;
  if (entity.createFlag & NodeCreateFlag::LogicRootTransfom) node.MarkLogicRootTransform();
  node.SetFlag(RGUINodeFlag::Awake);
  node.SetFlag(RGUINodeFlag::IgnoreDirty, !node.rectTransform);
  FollowParentsFate(node);
  return node;
}

RGUINode* RGUINodeTree::CreateNodes(SceneObject* go) {
  if (!go || !tree.isInitialized) return nullptr;
  if (const auto* entity = go->GetComponent<RGUIEntity>(); entity && entity->node) {
    Log::Error("[RGUINodeTree] CreateNode BigBug!!!，Go可能非法复用导致重复创建对应的Node节点: {}", go->Name());
    return GetNodeInGo(go);
  }
  RGUINodeTreeBatcher& batcher = RGUINodeTreeBatcher::Get();
  // Held as a Ref because the hooks run by AwakeNodes may destroy the object: the result is then
  // null, not a pointer to a node that may already serve another object.
  const Ref<RGUINode> root = &AdoptSubtree(*go, NodeOrRoot(go->GetTransform().Parent()), batcher);
  batcher.AwakeNodes();
  batcher.Release();
  return root.Get();
}

void RGUINodeTree::OnEntityEnable(RGUINode* node) {
  if (!Hears(node)) return;
  if (tree.isInBatchDestroying) {
    Log::Error("[RGUINodeTree] OnEntityEnable BigBug!! 当前正在进行BatcherDestroy: {}", node->Name());
  }
  // Hooks can destroy the object, and its node may be handed out again before they return. If the
  // id was 41 and is now 42, the rest of this call belongs to a life that is over.
  const int life = node->nodeId;
  if (node->activeState == ActiveState::UnAwake) {
    node->activeState = ActiveState::Awake;
    node->SetFlag(RGUINodeFlag::Awake);
    node->comBlock->OnAwakeInNodeTree();
    if (node->nodeId != life || node->activeState != ActiveState::Awake) return;
    // An awake hook may have deactivated or destroyed the object again.
    if (!node->entity->IsActiveAndEnabled()) {
      node->activeState = ActiveState::Disable;
      return;
    }
  }
  // Lets through a node that is switched on again or has just awoken. One that is enabled already,
  // or has no state yet because its batch has not reached it, is left alone.
  if (node->activeState != ActiveState::Disable && node->activeState != ActiveState::Awake) return;
  node->activeState = ActiveState::Enable;
  node->SetFlag(RGUINodeFlag::ActiveStateChange);
  node->comBlock->OnActiveStateChanged();
  if (node->nodeId == life) SetDirty(node);
}

void RGUINodeTree::OnEntityDisable(RGUINode* node) {
  if (!Hears(node) || !node->IsActive()) return;
  if (tree.isInBatchDestroying) {
    Log::Error("[RGUINodeTree] OnEntityDisable BigBug!! 当前正在进行BatcherDestroy : {}", node->Name());
  }
  SetDirty(node);  // A disabled node would be refused.
  node->activeState = ActiveState::Disable;
  node->SetFlag(RGUINodeFlag::ActiveStateChange);
  node->comBlock->OnActiveStateChanged();
}

void RGUINodeTree::OnEntityTransformParentChanged(RGUINode* node) {
  if (!Hears(node) || tree.isMovingIntoPool) return;
  if (tree.isInBatchDestroying) {
    Log::Error("[RGUINodeTree] OnEntityTransformParentChanged BigBug!! 当前正在进行BatcherDestroy: {}", node->Name());
  }
  const Transform* engineParent = node->entity->GetTransform().Parent();
  // A parent that the running destroy step has just ended is no longer found, but its children must still follow it.
  const bool keepsParent = engineParent && node->parent->transform == engineParent;
  RGUINode& parent = keepsParent ? *node->parent : NodeOrRoot(engineParent);
  // The root is also what a failed lookup gives, hence the closer look at the engine's parent.
  if (&parent == &RGUINode::RootNode()) CheckNewParent(*node, engineParent);
  CheckMove(*node, parent);

  node->SetFlag(RGUINodeFlag::ParentTransformPathChange);
  if (&parent != node->parent) {
    node->ChangeParentNode(parent);
    node->SetFlag(RGUINodeFlag::ParentNodeChange);
  } else {
    // The parent node is the same when something further up has moved, or when neither the old nor
    // the new parent object has a node and the root stands for both.
    node->UpdateNodeInParentPathChange();
  }
  FollowParentsFate(*node);
  node->ClearFlag(RGUINodeFlag::LayoutGroupChild);
  if (onNodeMoved) onNodeMoved(*node);
  SetDirty(node);
}

// This event and the two after it differ only in the flag they leave; a node may gather several
// flags before a pass reaches it.
void RGUINodeTree::OnRectTransformDimensionsChange(RGUINode* node) {
  MarkChange(node, RGUINodeFlag::RectTransformDimensionsChange);
}

void RGUINodeTree::OnCanvasHierarchyChanged(RGUINode* node) { MarkChange(node, RGUINodeFlag::CanvasNodeChange); }

void RGUINodeTree::OnLayoutChange(RGUINode* node) { MarkChange(node, RGUINodeFlag::LayoutChange); }

}  // namespace Quorvel
