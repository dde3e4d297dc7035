#include "entity/nodes/rgui_node_creater.h"

#include "entity/components/rgui_entity.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "platform/objects/log.h"

namespace Quorvel {

void RGUINodeCreater::Create(std::span<const Ref<SceneObject>> objects, const NodeTreeItem& tree, Transform* rootParent,
                             int startIndex) {
  objects_ = objects;
  tree_ = &tree;
  rootParent_ = rootParent;
  startIndex_ = startIndex;
  batcher_ = &RGUINodeTreeBatcher::Get();
}

bool RGUINodeCreater::IsBroken() const { return batcher_ && batcher_->HasLostNode(); }

int RGUINodeCreater::UpdateCreate(int budget) {
  int cost = 0;
  for (; cost < budget && nodes_.size() < objects_.size(); ++cost) CreateNext();
  return cost;
}

RGUINode& RGUINodeCreater::ParentOf(size_t offset) const {
  return *nodes_[tree_->nodes[startIndex_ + offset].parent - startIndex_];
}

void RGUINodeCreater::CreateNext() {
  const size_t offset = nodes_.size();
  const bool isRoot = offset == 0;
  SceneObject& go = *objects_[offset];
  RGUINode& parent = isRoot ? RGUINodeTree::NodeOrRoot(rootParent_.Get()) : ParentOf(offset);

  // Moved while it has no node, which spares the tree a notification whose outcome is known.
  go.GetTransform().SetParent(isRoot ? rootParent_.Get() : &parent.entity->GetTransform(), false);
  RGUINode& node = RGUINodeTree::CreateNode(go, parent, *batcher_);
  node.SetFlag(RGUINodeFlag::ParentTransformPathChange);
  node.UpdateNodeInParentPathChange();
  nodes_.push_back(&node);

  int& createFlag = node.entity->createFlag;
  createFlag &= ~NodeCreateFlag::NodeAsyncCreating;
  if ((createFlag & NodeCreateFlag::Disable) || (!isRoot && !parent.HasFlag(RGUINodeFlag::Awake))) {
    node.ClearFlag(RGUINodeFlag::Awake);
  }
}

RGUINode* RGUINodeCreater::GetAndUseRootNode() {
  // Backwards, so that children are counted before their parents and the engine wakes the subtree once, at its root.
  for (size_t offset = nodes_.size(); offset-- > 0;) {
    RGUINode& node = *nodes_[offset];
    if (offset > 0) ParentOf(offset).linkChildrenCount += node.linkChildrenCount + 1;
    if (!(node.entity->createFlag & NodeCreateFlag::Disable) && !node.HasFlag(RGUINodeFlag::WaitDestroyGoRoot)) {
      node.GetGameObject()->SetActive(true);
    }
  }
  batcher_->AwakeNodes();
  std::exchange(batcher_, nullptr)->Release();
  return RootNode();
}

void RGUINodeCreater::ReleaseNodes() {
  for (auto entry = nodes_.rbegin(); entry != nodes_.rend(); ++entry) {
    RGUINode* node = entry->Get();
    if (!node || node->HasFlag(RGUINodeFlag::WaitDestroyGo)) continue;
    // Destroyed while the tree was being built: the release queue holds it, and would release it a second time.
    if (node->HasFlag(RGUINodeFlag::WaitRelease)) {
      Log::Error("[RGUINodeCreater] TryCancelAsyncCreate, BigBug!!!, node已经在等待释放，不能回池!! {}, {}",
                 node->Name(), node->GetGameObject() ? node->GetGameObject()->Name() : std::string_view{});
      continue;
    }
    // Made use of already: what uses it holds it still.
    if (node->activeState != ActiveState::None) {
      Log::Error("[RGUINodeCreater] TryCancelAsyncCreate, BigBug!!!, node已经被使用，不能回池!! {}, {}", node->Name(),
                 node->GetGameObject() ? node->GetGameObject()->Name() : std::string_view{});
      continue;
    }
    // Whatever has been put under it meanwhile must get its hooks, and so takes the usual way.
    if (node->IsExistsChildNode()) {
      RGUINodeTree::DestroyNodes(node->GetGameObject());
    } else {
      RGUINodeTree::ReleaseNode(*node, true);
    }
  }
}

void RGUINodeCreater::Clear() {
  if (batcher_) std::exchange(batcher_, nullptr)->Release();
  objects_ = {};
  tree_ = nullptr;
  nodes_.clear();
}

}  // namespace Quorvel
