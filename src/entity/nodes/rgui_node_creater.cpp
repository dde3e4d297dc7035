#include "entity/nodes/rgui_node_creater.h"

#include <algorithm>

#include "entity/components/rgui_entity.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "entity/runtime/rgui_game_object_creater.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"

namespace Quorvel {

void RGUINodeCreater::Create(std::span<const Ref<SceneObject>> objects, const NodeTreeItem& tree, Transform* rootParent,
                             int startIndex, RGUIGameObjectCreater& owner) {
  objects_ = objects;
  owner_ = &owner;
  tree_ = &tree;
  rootParent_ = rootParent;
  startIndex_ = startIndex;
  batcher_ = &RGUINodeTreeBatcher::Get();

  // Each node's count of descendants, from the stored parents alone: children come after their parents, so one walk
  // backwards over the stored nodes counts each child before its parent.
  descendants_.assign(objects.size(), 0);
  for (size_t offset = objects.size(); offset-- > 1;) {
    descendants_[tree.nodes[startIndex + offset].parent - startIndex] += descendants_[offset] + 1;
  }
}

bool RGUINodeCreater::IsBroken() const { return batcher_ && batcher_->HasLostNode(); }

int RGUINodeCreater::UpdateCreate(int budget) {
  const size_t begin = nodes_.size();
  const size_t end = std::min(objects_.size(), begin + static_cast<size_t>(std::max(budget, 0)));
  for (size_t offset = begin; offset < end; ++offset) CreateNext();
  // Only the making ran between the first object and the last, so each rectangle still holds what it took.
  if (begin == 0 && end == objects_.size()) batcher_->OnMadeAtOnce();
  return static_cast<int>(end - begin);
}

RGUINode& RGUINodeCreater::ParentOf(size_t offset) const {
  return *nodes_[tree_->nodes[startIndex_ + offset].parent - startIndex_];
}

void RGUINodeCreater::CreateNext() {
  const size_t offset = nodes_.size();
  const bool isRoot = offset == 0;
  SceneObject& go = *objects_[offset];
  owner_->PrepareObject(go, offset);
  RGUINode& parent = isRoot ? RGUINodeTree::NodeOrRoot(rootParent_.Get()) : ParentOf(offset);

  // Moved while it has no node, which spares the tree a notification whose outcome is known. The move works out the
  // layout that the object took from its record, and the node's first frame counts its rectangle as changed, since
  // it is new to the node whatever the pooled object had before.
  Transform& transform = go.GetTransform();
  Transform* target = isRoot ? rootParent_.Get() : &parent.entity->GetTransform();
  RectTransform* rect = transform.AsRect();
  if (rect && transform.Parent() == target) rect->Refresh();
  transform.SetParent(target, false);
  RGUINode& node = RGUINodeTree::CreateNode(go, parent, *batcher_);
  node.SetFlag(RGUINodeFlag::ParentTransformPathChange);
  if (rect) node.SetFlag(RGUINodeFlag::RectTransformDimensionsChange);
  node.UpdateNodeInParentPathChange();
  nodes_.push_back(&node);

  node.linkChildrenCount = descendants_[offset];

  int& createFlag = node.entity->createFlag;
  createFlag &= ~NodeCreateFlag::NodeAsyncCreating;
  if ((createFlag & NodeCreateFlag::Disable) || (!isRoot && !parent.HasFlag(RGUINodeFlag::Awake))) {
    node.ClearFlag(RGUINodeFlag::Awake);
  }
  // Below the root, which stays inactive until the whole is taken, switching an object on changes nothing else, and
  // costs least now that the object, its parent and the node are at hand. Destroying the node meanwhile switches its
  // object off again.
  if (!isRoot && !(createFlag & NodeCreateFlag::Disable)) go.SetActive(true);
}

RGUINode* RGUINodeCreater::GetAndUseRootNode() {
  // The counts and the objects below the root were settled as the nodes were made, so the engine wakes the subtree
  // once, at its root.
  if (RGUINode* root = RootNode()) {
    if (!(root->entity->createFlag & NodeCreateFlag::Disable) && !root->HasFlag(RGUINodeFlag::WaitDestroyGoRoot)) {
      root->GetGameObject()->SetActive(true);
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
  owner_ = nullptr;
  nodes_.clear();
  descendants_.clear();
}

}  // namespace Quorvel
