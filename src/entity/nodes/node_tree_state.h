#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include "entity/nodes/rgui_node.h"
#include "foundation/containers/lowest_free_list.h"
#include "platform/objects/callbacks/listeners.h"

// What the source files of RGUINodeTree share. Nobody else includes this.
namespace Quorvel::NodeTreeDetail {

/// Nodes by their depth in the tree. A bucket stays in place as deeper ones are added.
template <class Bucket>
class DepthBuckets {
 public:
  Bucket& At(int depth) {
    if (depth >= static_cast<int>(buckets_.size())) buckets_.resize(depth + 1);
    maxDepth = std::max(maxDepth, depth);
    return buckets_[depth];
  }

  /// No bucket beyond it holds anything.
  int maxDepth = 0;

 private:
  std::deque<Bucket> buckets_;
};

enum class UpdateState { None, CalcDirtying, CalcDepthing, CalcLayouting, ControlLayouting, Rendering };

/// Every node ever made, idle or not. It outlives restarts, as the nodes do.
extern LowestFreeList<RGUINode>& nodePool;

/// All that a restart forgets.
struct TreeState {
  bool isInitialized = false;
  int nodeIncId = 0;
  ListenerId canvasListener = 0;

  UpdateState updateState = UpdateState::None;
  std::vector<RGUINode*> dirtyList;
  DepthBuckets<std::vector<Ref<RGUINode>>> dirtyDepthLists;
  /// By logic root, the nodes that were parked while it was off.
  std::unordered_map<RGUINode*, std::vector<RGUINode*>> offUILogicNodesDic;

  std::vector<RGUINodeTreeBatcher*> waitDestoryBatchers;
  DepthBuckets<std::deque<Ref<RGUINode>>> waitReleaseQueue;
  int waitReleaseNodeCount = 0;
  /// A destroyed subtree is being moved under the object pool's root, which its nodes are not to follow.
  bool isMovingIntoPool = false;
  bool isInBatchDestroying = false;
};

extern TreeState& tree;

/// Has a node whose parent is dying die with it, and spares one that has left a dying subtree.
void FollowParentsFate(RGUINode& node);
/// Disables and destroys all nodes below, children first, without touching their objects.
void SimulateDestroyAllNodes(RGUINode& root);

}  // namespace Quorvel::NodeTreeDetail
