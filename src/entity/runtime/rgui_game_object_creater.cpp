/*
 * Turns a stored node tree, or a subtree of it, into scene objects and nodes, spread over steps
 * with a budget. CreateInTreeInfo sets up the job, UpdateCreate moves it from CreatingGo through
 * CreatingNode to CreateNodeEndButNotUse, and GetAndUseGameObjectNode hands over the root. Objects
 * are taken from the pool by component group or made new, and PrepareObject readies each one when
 * its node's turn comes. All phases rely on one order: objects_[i] belongs to the stored node at
 * the start index plus i.
 */
#include "entity/runtime/rgui_game_object_creater.h"

#include <climits>

#include "entity/components/rgui_entity.h"
#include "entity/components/transform_mirrors.h"
#include "entity/data/com_kinds.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

/// Objects of a cancelled job have no children, so they need not wait for deeper ones.
constexpr int kCancelledDepth = 1;

/// In pre-order, a subtree ends at the first node whose parent lies before it.
int SubtreeSize(const NodeTreeItem& tree, int start) {
  const int size = static_cast<int>(tree.nodes.size());
  if (start < 0 || start >= size) return 0;
  // With parents -1, 0, 1, 1, 0 and start 1, nodes 2 and 3 have parent 1 and are counted, while
  // node 4 has parent 0 and ends the subtree, so the size is 3. A start outside the tree gives 0,
  // which CreateInTreeInfo turns into an error.
  int end = start + 1;
  while (end < size && tree.nodes[end].parent >= start) ++end;
  return end - start;
}

// When both flags are set, the double speed wins over the triple.
int SpeedOf(int createFlags) {
  if (createFlags & NodeCreateFlag::CreateSpeedX2) return 2;
  return createFlags & NodeCreateFlag::CreateSpeedX3 ? 3 : 1;
}

/// The group of the object that a block gets: what this client can mirror of it, and one kind of transform.
int GroupOf(const ComBlockItem& block) {
  // RectTransform wins when a block names both kinds, and a block that names neither gets the
  // plain Transform, so the group has exactly one of them.
  constexpr int kPlain = ComponentTypeMask(ComType::Transform);
  const int group = block.componentGroupId & ComKinds::MirroredGroup();
  return group & ComponentTypeMask(ComType::RectTransform) ? group & ~kPlain : group | kPlain;
}

/// Gives an object's rectangle the record that its block stores, if it has one, and says whether it did. Its parent
/// takes its own before it, so the move there works the rectangle out once, and the record's reading finds it in place.
bool TakeStoredRect(SceneObject& go, const ComBlockItem& block, const IRGUIComDataPool* rects) {
  RectTransform* rect = go.GetTransform().AsRect();
  if (!rect) return false;
  for (const ComBlockItem::ComItem& item : block.comItems) {
    if (item.poolType != ComType::RectTransform) continue;
    if (item.poolIndex < 0) return false;
    RGUIComDataPool<RectTransformItem>::GetItem(rects, item.poolIndex).TakeInto(*rect);
    return true;
  }
  return false;
}

}  // namespace

void RGUIGameObjectCreater::CreateInTreeInfo(TreeSource source, Transform* parent) {
  source_ = std::move(source);
  parent_ = parent;
  const NodeTreeItem& tree = *source_.tree.item;
  nodeCount_ = SubtreeSize(tree, source_.startIndex);
  if (nodeCount_ == 0) {
    Log::Error("[RGUIGameObjectAyncCreater] CreateInTreeInfo BigBug!!! 节点数量异常，{}, {}, {}, {}, {}",
               tree.assetName, source_.startIndex, 0, nodeCount_, tree.nodes.size());
    createState_ = CreateState::CreateError;
    return;
  }
  // Read from the tree's first node, even when the job builds a subtree that starts further on.
  createSpeed_ = SpeedOf(tree.nodes.front().createFlags);
  createState_ = CreateState::CreatingGo;
}

// Leaves source_ without a tree, which is how GetAndUseGameObjectNode recognises such a copy.
void RGUIGameObjectCreater::CreateFinished(RGUINode* rootNode) {
  copiedRoot_ = rootNode;
  createState_ = CreateState::CreateNodeEndButNotUse;
}

RGUIGameObjectCreater::CreateState RGUIGameObjectCreater::CheckState() {
  // A pooled parent's handles end when its node is destroyed, so one test covers both sorts of parent.
  const bool hasLostParent = parent_.IsSet() && !parent_;
  // A job that was given no parent has an unset reference and does not fail for it.
  if (hasLostParent || nodeCreater_.IsBroken()) createState_ = CreateState::CreateError;
  return createState_;
}

int RGUIGameObjectCreater::UpdateCreate(int budget) {
  // Speed 1 adds nothing, while speed 3 adds twice kMaxAsyncBudget to what the caller allows.
  budget += RGUIGameObjects::kMaxAsyncBudget * (createSpeed_ - 1);
  int cost = CheckState() == CreateState::CreatingGo ? UpdateCreateGo(budget) : 0;
  // UpdateCreateGo may just have reached this state, so one step can finish the objects and begin
  // the nodes with what is left of the budget.
  if (createState_ == CreateState::CreatingNode) {
    cost += nodeCreater_.UpdateCreate(budget - cost);
    if (nodeCreater_.IsCanUse()) createState_ = CreateState::CreateNodeEndButNotUse;
  }
  return cost;
}

RGUINode* RGUIGameObjectCreater::CreateRootNode() {
  if (createState_ != CreateState::CreatingGo) return nullptr;
  // With this budget the loop ends only when every object is there. The nodes below the root are
  // left to later calls of UpdateCreate.
  UpdateCreateGo(INT_MAX);
  nodeCreater_.UpdateCreate(1);
  return nodeCreater_.RootNode();
}

int RGUIGameObjectCreater::UpdateCreateGo(int budget) {
  const RGUIData& data = *source_.tree.data;
  int cost = 0;
  while (static_cast<int>(objects_.size()) < nodeCount_) {
    // Only newly made objects cost a unit. With a budget of 3 and an empty pool, three are made
    // and the step ends before the fourth; the next step goes on from the size of objects_. Pooled
    // objects are free, so a well-filled pool can serve the whole tree in one step.
    if (cost >= budget) return cost;
    const int index = source_.startIndex + static_cast<int>(objects_.size());
    const NodeTreeItem::Node& stored = source_.tree.item->nodes[index];
    const int group = GroupOf(data.comBlockPool[stored.comblockId]);

    SceneObject* go = RGUIGameObjectPool::TryGetGoInPool(group);
    if (!go) {
      go = &RGUIGameObjects::CreateSimpleGo({}, group);
      ++cost;
    }
    objects_.push_back(go);
  }
  nodeCreater_.Create(objects_, *source_.tree.item, parent_.Get(), source_.startIndex, *this);
  createState_ = CreateState::CreatingNode;
  return cost;
}

void RGUIGameObjectCreater::PrepareObject(SceneObject& go, size_t offset) {
  const auto& [data, tree] = source_.tree;
  const int index = source_.startIndex + static_cast<int>(offset);
  const NodeTreeItem::Node& stored = tree->nodes[index];
  go.SetName(data->GetString(stored.nameStrId));
  // The pool's Store leaves idle objects switched on, so one that comes from there has to be
  // switched off here.
  go.SetActive(false);
  go.SetLayer(NodeCreateFlag::LayerOf(stored.createFlags));

  RGUIEntity& entity = *go.GetComponent<RGUIEntity>();
  entity.rguiData = data;
  entity.rguiDataId = data->rguiDataId;
  // The tree must be an element of the data's own nodeTrees, or this difference of pointers means
  // nothing.
  entity.treeIndex = static_cast<int>(tree - data->nodeTrees.data());
  entity.comblockId = stored.comblockId;
  // The place in the whole tree, not in the job: start index 4 and offset 2 give 6.
  entity.linkId = index;
  entity.treeLinkInfoId = source_.treeLinkInfoId;
  // Must equal the group under which the object was taken, since AddGoBackPoolNode later reads it
  // from the entity to choose the stack.
  entity.componentGroupId = GroupOf(data->comBlockPool[stored.comblockId]);
  entity.createFlag = stored.createFlags | NodeCreateFlag::NodeAsyncCreating;
  entity.rectRecordTaken =
      TakeStoredRect(go, data->comBlockPool[stored.comblockId], data->GetPool(ComType::RectTransform));
}

RGUINode* RGUIGameObjectCreater::GetAndUseGameObjectNode() {
  createState_ = CreateState::CreateNodeEndAndUse;
  // Null if the copied root has been destroyed in the meantime.
  if (!source_.tree) return copiedRoot_.Get();
  RGUINode* root = nodeCreater_.GetAndUseRootNode();
  if (root) PlaceIdentifierLike(*root);
  return root;
}

void RGUIGameObjectCreater::PlaceIdentifierLike(const RGUINode& root) const {
  RGUIPrefabIdentifier* identifier = source_.identifier.Get();
  // The exchange lets just the first tree place the identifier; later ones leave its transform
  // alone.
  if (!identifier || std::exchange(identifier->isTransformInitialized, true)) return;
  Transform& transform = identifier->GetTransform();
  transform.SetLocalPosition(root.transform->LocalPosition());
  transform.SetLocalRotation(root.transform->LocalRotation());
  transform.SetLocalScale(root.transform->LocalScale());
}

void RGUIGameObjectCreater::CancelAsyncCreate(bool isReleaseNode) {
  if (isReleaseNode) nodeCreater_.ReleaseNodes();
  const RGUIData& data = *source_.tree.data;
  // Starts behind the objects that already have a node: with 10 objects and 4 nodes, it hands in
  // offsets 4 to 9. They are marked to be destroyed instead of stacked for reuse.
  for (size_t i = nodeCreater_.CreatedCount(); i < objects_.size(); ++i) {
    SceneObject* go = objects_[i].Get();
    if (!go) continue;
    const NodeTreeItem::Node& stored = source_.tree.item->nodes[source_.startIndex + i];
    RGUIGameObjectPool::AddGoBackPoolGo(*go, GroupOf(data.comBlockPool[stored.comblockId]), true, kCancelledDepth);
    go->GetComponent<RGUIEntity>()->Release();
  }
}

// Drops references and hands nothing back, so CancelAsyncCreate, which needs source_ and objects_,
// has to come before it when a tree is given up.
void RGUIGameObjectCreater::Clear() {
  nodeCreater_.Clear();
  objects_.clear();
  source_ = {};
  parent_ = nullptr;
  copiedRoot_ = nullptr;
  nodeCount_ = 0;
  createSpeed_ = 1;
  createState_ = CreateState::None;
}

}  // namespace Quorvel
