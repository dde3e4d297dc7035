#pragma once

#include <cstdint>
#include <vector>

#include "entity/nodes/rgui_node.h"

namespace Quorvel {

/// Nodes that come to life together, or that are destroyed together.
///
/// While a batch awakes, its components resolve link ids through it. The first build of an interface tree also leaves
/// behind a cache of the nodes that were linked to from outside their own subtree, so that a later copy of a part of
/// the tree, such as a list cell, still finds them.
class RGUINodeTreeBatcher {
 public:
  /// An empty batch from the pool.
  static RGUINodeTreeBatcher& Get();
  /// Gives it back. Nodes that still wait to be awoken in it never will be.
  void Release();
  static void OnGameStop();

  void AddAwakeNode(RGUINode& node);
  /// Reads every node's records, then links and awakes node by node, then enables. The first node is the root.
  void AwakeNodes();
  RGUINode* GetLinkEntityNode(int linkId, bool needCache);
  /// One of the nodes has been destroyed while it waited to be awoken.
  bool HasLostNode() const { return hasLostNode_; }
  /// Called when all the batch's objects have been made in one go, with nothing else run in between.
  void OnMadeAtOnce() { madeAt_ = Transform::Changes(); }
  /// Whether no transform anywhere has changed since then.
  bool IsUntouchedSinceMade() const { return madeAt_ == Transform::Changes(); }
  void OnNodeLost() { hasLostNode_ = true; }

  /// Refused, with a log, for a node that is destroyed, already in this batch or waiting for release.
  void AddDestroyNode(RGUINode& node);
  void DestroyNodes();
  /// Forgets the link cache of the instantiation that the node came from.
  static void DropLinkCache(const RGUINode& node);

 private:
  static constexpr uint64_t kNever = UINT64_MAX;

  void LinkAndAwake(RGUINode& node);
  void Enable(RGUINode& node);
  /// Whether the node at this place of the wait list is destroyed now. Logs the broken invariants that say no.
  bool MayDestroy(const RGUINode& node, size_t index) const;

  /// In the order added, until the batch has been enabled. Nodes are never freed, and each says itself whether it still
  /// belongs here.
  std::vector<RGUINode*> waitNodes_;
  /// By link id.
  std::vector<Ref<RGUINode>> linkNodes_;
  /// The count of transform changes after the batch was made at once; never for one made otherwise.
  uint64_t madeAt_ = kNever;
  int awakeNodeCount_ = 0;
  int rootLinkId_ = 0;
  int treeLinkInfoId_ = 0;
  bool isOpenNodeCache_ = false;
  bool hasLostNode_ = false;
};

}  // namespace Quorvel
