#include "entity/nodes/rgui_node_tree_batcher.h"

#include <unordered_map>

#include "entity/components/rgui_com_block.h"
#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/containers/object_pool.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr size_t kSuspiciousBatchCount = 256;

/// The cached links of every instantiation. Its entries are recycled, so opening a window again allocates nothing.
class LinkCache {
 public:
  RGUINode* Find(int treeLinkInfoId, int linkId) const {
    const auto tree = trees_.find(treeLinkInfoId);
    if (tree == trees_.end() || static_cast<size_t>(linkId) >= tree->second.size()) return nullptr;
    return tree->second[linkId].Get();
  }

  /// The first node stored under an id stays.
  void Add(int treeLinkInfoId, int linkId, RGUINode& node) {
    if (!trees_.contains(treeLinkInfoId) && !spare_.empty()) {
      spare_.back().key() = treeLinkInfoId;
      trees_.insert(std::move(spare_.back()));
      spare_.pop_back();
    }
    std::vector<Ref<RGUINode>>& nodes = trees_[treeLinkInfoId];
    if (static_cast<size_t>(linkId) >= nodes.size()) nodes.resize(linkId + 1);
    if (!nodes[linkId]) nodes[linkId] = &node;
  }

  void Drop(int treeLinkInfoId) {
    if (auto entry = trees_.extract(treeLinkInfoId)) {
      entry.mapped().clear();
      spare_.push_back(std::move(entry));
    }
  }

 private:
  using Trees = std::unordered_map<int, std::vector<Ref<RGUINode>>>;

  Trees trees_;
  std::vector<Trees::node_type> spare_;
};

LinkCache linkCache;

/// Calls `step` for each node of `nodes` in order. A step may add nodes, which the walk then reaches too.
template <class Step>
void EachNode(const std::vector<RGUINode*>& nodes, Step step) {
  for (size_t i = 0; i < nodes.size(); ++i) step(*nodes[i]);
}

ObjectPool<RGUINodeTreeBatcher> batcherPool;

}  // namespace

RGUINodeTreeBatcher& RGUINodeTreeBatcher::Get() {
  if (const size_t id = batcherPool.LentCount() + 1; batcherPool.PooledCount() == 0 && id >= kSuspiciousBatchCount) {
    Log::Error("[RGUINodeTreeBatcher] batcher数量太多，检查是否异常 : {}", id);
  }
  return *batcherPool.Get();
}

void RGUINodeTreeBatcher::Release() {
  for (RGUINode* node : waitNodes_) {
    if (node->awakeBathcher == this) node->awakeBathcher = nullptr;
  }
  waitNodes_.clear();
  linkNodes_.clear();
  awakeNodeCount_ = rootLinkId_ = treeLinkInfoId_ = 0;
  madeAt_ = kNever;
  isOpenNodeCache_ = hasLostNode_ = false;
  batcherPool.Release(this);
}

void RGUINodeTreeBatcher::OnGameStop() {
  batcherPool.Clear();
  linkCache = {};
}

void RGUINodeTreeBatcher::DropLinkCache(const RGUINode& node) {
  // An adopted object belongs to no instantiation, although its id of 0 is also that of the first one.
  if (node.entity->linkId >= 0) linkCache.Drop(node.entity->treeLinkInfoId);
}

void RGUINodeTreeBatcher::AddAwakeNode(RGUINode& node) {
  node.awakeBathcher = this;
  waitNodes_.push_back(&node);
  const int linkId = node.entity->linkId;
  if (linkId < 0) return;
  ++awakeNodeCount_;
  if (static_cast<size_t>(linkId) >= linkNodes_.size()) linkNodes_.resize(linkId + 1);
  linkNodes_[linkId] = &node;
}

void RGUINodeTreeBatcher::AwakeNodes() {
  const RGUINode& root = *waitNodes_.front();
  rootLinkId_ = root.entity->linkId;
  treeLinkInfoId_ = root.entity->treeLinkInfoId;
  isOpenNodeCache_ = root.rectTransform != nullptr;

  EachNode(waitNodes_, [this](RGUINode& node) {
    if (node.awakeBathcher != this) return;
    node.entity->OnReadComBlockData();
    RGUINodeTree::SetDirty(&node);
  });
  EachNode(waitNodes_, [this](RGUINode& node) {
    if (node.awakeBathcher == this && node.activeState == ActiveState::None) LinkAndAwake(node);
  });
  // A node leaves the batch as soon as it has been enabled, since its link ids resolve only while it links: what the
  // batch keeps is then gone without another walk over the nodes.
  EachNode(waitNodes_, [this](RGUINode& node) {
    if (node.awakeBathcher != this) return;
    Enable(node);
    if (node.awakeBathcher == this) node.awakeBathcher = nullptr;
  });
  waitNodes_.clear();
}

void RGUINodeTreeBatcher::LinkAndAwake(RGUINode& node) {
  // A node that was stored inactive may have been activated by an earlier one's hook, unheard as it had no state yet.
  if (!node.HasFlag(RGUINodeFlag::Awake) && !node.entity->IsActiveAndEnabled()) {
    node.activeState = ActiveState::UnAwake;
    return node.comBlock->OnLinkInNodeTree();
  }
  node.activeState = ActiveState::Awake;
  node.SetFlag(RGUINodeFlag::Awake);
  node.comBlock->OnLinkInNodeTree();
  if (node.awakeBathcher == this) node.comBlock->OnAwakeInNodeTree();
  if (node.awakeBathcher == this && node.entity->IsActiveAndEnabled()) node.SetFlag(RGUINodeFlag::AwakeAndWaitEnable);
}

void RGUINodeTreeBatcher::Enable(RGUINode& node) {
  // Set while the node was awake and its object active, and cleared by the move to Disable that any change since
  // then makes; an object switched on since it woke has had its node enabled already.
  const bool isActive = node.HasFlag(RGUINodeFlag::AwakeAndWaitEnable);
  node.ClearFlag(RGUINodeFlag::AwakeAndWaitEnable);
  if (node.activeState != ActiveState::Awake) return;
  if (!isActive) {
    node.activeState = ActiveState::Disable;
    return;
  }
  if (node.HasFlag(RGUINodeFlag::WaitDestroyGo)) {
    Log::Error("[RGUINodeTree] AwakeNodes BigBug!! 当前节点正在等待Destroy: {}", node.Name());
  }
  node.activeState = ActiveState::Enable;
  node.comBlock->OnActiveStateChanged();
}

RGUINode* RGUINodeTreeBatcher::GetLinkEntityNode(int linkId, bool needCache) {
  if (linkId < 0) return nullptr;
  if (isOpenNodeCache_ && (linkId < rootLinkId_ || linkId >= rootLinkId_ + awakeNodeCount_)) {
    RGUINode* cached = linkCache.Find(treeLinkInfoId_, linkId);
    if (!cached) {
      Log::Error("[RGUINodeTreeBatcher] GetLinkEntityNode失败！{}, {}, {}, {}", waitNodes_.front()->Name(), linkId,
                 rootLinkId_, awakeNodeCount_);
    }
    return cached;
  }
  RGUINode* node = static_cast<size_t>(linkId) < linkNodes_.size() ? linkNodes_[linkId].Get() : nullptr;
  if (node && isOpenNodeCache_ && needCache && rootLinkId_ == 0) linkCache.Add(treeLinkInfoId_, linkId, *node);
  return node;
}

}  // namespace Quorvel
