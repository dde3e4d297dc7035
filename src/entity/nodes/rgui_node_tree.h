#pragma once

#include "entity/nodes/rgui_node.h"

namespace Quorvel {

/// Keeps the tree of nodes in step with the scene objects. It owns the nodes, lays out and renders the dirty ones
/// before the canvases are drawn, and takes destroyed ones apart a few at a time.
class RGUINodeTree {
 public:
  static constexpr int kStartNodeCount = 16384;
  static constexpr int kReleasesPerUpdate = 8;

  /// While set, a mirror without a record leaves its object's component as it finds it.
  static inline bool donotResetEngineComponent = false;
  /// For the grey component: a live node, or one of its ancestors, has a new parent.
  static inline void (*onNodeMoved)(RGUINode&) = nullptr;
  /// For those who keep objects by id: this one has just been destroyed. The handle is the one of the life that ended,
  /// which reads as null by now but still finds what was filed under it.
  static inline void (*onDestroyGo)(Ref<SceneObject> gameObject, int nodeId) = nullptr;

  static void Initialize();
  /// Disables and destroys every node, but leaves the scene objects alone.
  static void OnGameStop();

  /// Null for null, for an object without a node, and once the node is destroyed.
  static RGUINode* GetNodeInGo(const SceneObject* go);
  static int GetPoolNodeCount();
  static int TotalNodeCount();
  static int WaitReleaseNodeCount();

  /// Adopts an object and its subtree, brings them to life and returns the object's node.
  static RGUINode* CreateNodes(SceneObject* go);
  /// One node, which waits in `batcher` to be awoken.
  static RGUINode& CreateNode(SceneObject& go, RGUINode& parent, RGUINodeTreeBatcher& batcher);
  /// The node that children of this transform hang under.
  static RGUINode& NodeOrRoot(const Transform* transform);

  /// Deactivates the subtree now and destroys it in the next destroy step. False if the object has no node.
  /// Whatever is moved out of the subtree until then lives on, and whatever is moved into it dies with it.
  static bool DestroyNodes(SceneObject* go);
  /// The destroy step.
  static void UpdateDestroyNodes();
  /// Releases the next few destroyed nodes, deepest first.
  static void Update();
  /// Gives the node, its components and its object back to their pools.
  static void ReleaseNode(RGUINode& node, bool isInCancelAsyncCreate);

  /// Queues the node for the passes: those of the next frame if layout has begun. Null is ignored, here and below.
  static void SetDirty(RGUINode* node);
  /// Whether the render pass that is running has yet to reach the node, which it queued this round.
  static bool IsStillToRender(const RGUINode& node);
  /// Something that layout reads has changed on the node.
  static void OnLayoutChange(RGUINode* node);
  /// Queues the unbroken chain of layout nodes above a node whose changes matter to them.
  static void MarkParentLayoutDirty(RGUINode* node);
  /// The passes.
  static void OnWillRenderCanvases();
  /// Lays out the dirty nodes of a subtree now. The passes still follow.
  static void ForceRebuildLayoutImmediate(SceneObject* go);

  /// While a logic root is off, nodes below it that become dirty are parked instead of queued.
  static void SetIsOffLoigcInLogicRoot(SceneObject* logicRootGo, bool isOffUILogic);
  /// Parks the node if its logic root is off.
  static bool TryOffUILogic(RGUINode& node);

  // What the entity component passes on.
  static void OnEntityEnable(RGUINode* node);
  static void OnEntityDisable(RGUINode* node);
  static void OnEntityTransformParentChanged(RGUINode* node);
  static void OnRectTransformDimensionsChange(RGUINode* node);
  static void OnCanvasHierarchyChanged(RGUINode* node);
  /// The engine is destroying the object, as it does when a scene is unloaded. The node ends inside this call.
  static void OnEntityDestroy(RGUINode* node);
};

}  // namespace Quorvel
