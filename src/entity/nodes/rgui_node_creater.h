#pragma once

#include <span>
#include <vector>

#include "entity/nodes/rgui_node.h"

namespace Quorvel {

struct NodeTreeItem;
class RGUIGameObjectCreater;

/// Makes the nodes of a stored subtree, a few at a time, on objects that its owner readies, inactive, as each node is
/// made. Nothing comes to life until the whole is taken.
class RGUINodeCreater {
 public:
  /// `objects` are those of the tree's nodes from `startIndex` on. They, the tree and `owner`, which readies each
  /// object as its node is made, must last until Clear.
  void Create(std::span<const Ref<SceneObject>> objects, const NodeTreeItem& tree, Transform* rootParent,
              int startIndex, RGUIGameObjectCreater& owner);
  /// Makes up to `budget` nodes and returns how many.
  int UpdateCreate(int budget);

  bool IsCanUse() const { return batcher_ && nodes_.size() == objects_.size(); }
  /// One of the nodes made so far has been destroyed.
  bool IsBroken() const;
  int CreatedCount() const { return static_cast<int>(nodes_.size()); }
  RGUINode* RootNode() const { return nodes_.empty() ? nullptr : nodes_.front().Get(); }

  /// Activates and awakes the finished subtree.
  RGUINode* GetAndUseRootNode();
  /// Releases the nodes made so far, but for those that are dying anyway.
  void ReleaseNodes();
  /// Nodes that were neither taken nor released stay in the tree, lifeless until they are destroyed.
  void Clear();

 private:
  /// Makes the next node, gives it its count of descendants and, below the root, activates its object unless it is
  /// stored inactive.
  void CreateNext();
  RGUINode& ParentOf(size_t offset) const;

  std::span<const Ref<SceneObject>> objects_;
  const NodeTreeItem* tree_ = nullptr;
  Ref<Transform> rootParent_;
  int startIndex_ = 0;
  std::vector<Ref<RGUINode>> nodes_;
  std::vector<int> descendants_;  ///< By offset, from the stored tree.
  RGUINodeTreeBatcher* batcher_ = nullptr;
  RGUIGameObjectCreater* owner_ = nullptr;
};

}  // namespace Quorvel
