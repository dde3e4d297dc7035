#pragma once

#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_creater.h"

namespace Quorvel {

class RGUIPrefabIdentifier;

/// What to build: a stored tree, or the subtree of one of its nodes.
struct TreeSource {
  NodeTree tree;
  int treeLinkInfoId = 0;
  int startIndex = 0;
  /// The identifier that was instantiated, if it was one.
  Ref<RGUIPrefabIdentifier> identifier;
};

/// One instantiation. It first gets an object for each node, then has the nodes made, each within the budget of a step.
class RGUIGameObjectCreater {
 public:
  enum class CreateState { None, CreatingGo, CreatingNode, CreateNodeEndButNotUse, CreateNodeEndAndUse, CreateError };

  void CreateInTreeInfo(TreeSource source, Transform* parent);
  /// A job with nothing left to do, for a copy that was made without a tree.
  void CreateFinished(RGUINode* rootNode);

  /// One step. Returns the units spent, which a tree marked for speed may take beyond the budget.
  int UpdateCreate(int budget);
  /// Gets all objects and makes the root's node, whatever it costs.
  RGUINode* CreateRootNode();

  /// Fails the job if its parent or one of its nodes has been destroyed.
  CreateState CheckState();
  /// Brings a finished tree to life.
  RGUINode* GetAndUseGameObjectNode();
  /// Hands in the objects of a tree that has not been taken; `isReleaseNode` includes those that have a node already.
  void CancelAsyncCreate(bool isReleaseNode);
  void Clear();

  /// Names and readies `go`, the object got for the node at `offset`, as that node is about to be made: the walk that
  /// makes the nodes reads the object then anyway, where a walk of its own would fetch every object once more.
  void PrepareObject(SceneObject& go, size_t offset);

 private:
  int UpdateCreateGo(int budget);
  void PlaceIdentifierLike(const RGUINode& root) const;

  TreeSource source_;
  Ref<Transform> parent_;
  int nodeCount_ = 0;
  int createSpeed_ = 1;
  CreateState createState_ = CreateState::None;
  /// Those got so far, from the start index on.
  std::vector<Ref<SceneObject>> objects_;
  RGUINodeCreater nodeCreater_;
  Ref<RGUINode> copiedRoot_;
};

}  // namespace Quorvel
