#pragma once

#include <span>

#include "entity/nodes/rgui_node.h"
#include "loading/download/load_priority.h"

namespace Quorvel {

/// Makes and destroys objects with nodes.
///
/// A `prefab` is a template identifier or a built template from RGUIPrefabPools, or any object that was built from
/// entity data: all these are built afresh from the data. Anything else is copied by the engine and then adopted.
class RGUIGameObjects {
 public:
  /// A job that builds over several frames. Ids are reused: forget one once the job is taken or cancelled.
  struct AsyncStart {
    int id = 0;  ///< 0 if nothing was started.
    RGUINode* rootNode = nullptr;

    explicit operator bool() const { return id != 0; }
  };

  /// Neither a node nor an error while the job is still working.
  struct AsyncResult {
    RGUINode* node = nullptr;
    bool isError = false;
  };

  /// What all jobs together may spend in a frame: one unit for each node and for each object that the pool lacks.
  static constexpr int kMaxAsyncBudget = 50;

  static void OnGameStop();
  /// Serves the jobs, highest priority first.
  static void Update();

  /// At once. Null for a null prefab.
  static RGUINode* InstantiateNode(SceneObject* prefab, Transform* parent);
  static SceneObject* Instantiate(SceneObject* prefab, Transform* parent);
  /// Always by the engine's copy.
  static RGUINode* InstantiateNodeWithoutTreeInfo(SceneObject* prefab, Transform* parent);

  /// Returns the job's id. A priority above RenderSync gets its first step inside the call.
  static int AsyncInstantiate(SceneObject& prefab, Transform* parent, LoadPriority priority);
  /// Starts nothing unless the template's blob is loaded.
  static AsyncStart TryAsyncInstantiate(std::string_view abName, std::string_view assetName, Transform* parent,
                                        LoadPriority priority);
  /// Makes all objects and the root's node at once; that has no components until the job is taken. Starts nothing for
  /// a prefab that did not come from entity data.
  static AsyncStart AsyncInstantiateAndGetRootNode(SceneObject& prefab, Transform* parent, LoadPriority priority);
  /// Takes a finished job: its tree comes to life inside this call. A job fails when its parent or one of its nodes is
  /// destroyed, and then stays until it is cancelled. An unknown id is an error too.
  static AsyncResult TryGetAsyncInstantiateGameObject(int id);
  /// Without `isReleaseNode` the nodes made so far stay where they are, for a caller that destroys them anyway.
  static void TryCancelAsyncInstantiateGameObject(int id, bool isReleaseNode);
  static constexpr bool IsUseAsyncCreate() { return true; }
  static constexpr int GetMaxAsyncBudget() { return kMaxAsyncBudget; }

  // Single nodes on pooled objects.
  static RGUINode* CreateTransformNode(std::string_view name, Transform* parent, bool worldPositionStays);
  static RGUINode* CreateRectTransformNode(std::string_view name, Transform* parent, bool worldPositionStays);
  static RGUINode* CreateCanvasNode(std::string_view name, Transform* parent, bool worldPositionStays);
  static RGUINode* CreateCanvasRendererNode(std::string_view name, Transform* parent, bool worldPositionStays);
  /// A new top-level object with these components.
  static RGUINode* CreateEmptyNode(std::string_view name, std::span<const Type* const> types = {});

  /// A new object with an entity and the components of a group, but no node. It lies under the object pool's root.
  static SceneObject& CreateSimpleGo(std::string_view name, int componentGroupId);
  static void DestroySimpleGo(SceneObject* go, bool immediately);
  /// Objects made less objects destroyed.
  static int TotalGoCount();

  /// An object with a node goes to RGUINodeTree::DestroyNodes; the engine destroys any other.
  static void Destroy(SceneObject* go);
  static void DestroyImmediate(SceneObject* go);

  /// Tells the attachments of the object's own node how urgent their assets are.
  static void UpdateAttachLoadPriority(SceneObject* go, LoadPriority priority);
};

}  // namespace Quorvel
