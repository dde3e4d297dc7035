#pragma once

#include <span>
#include <vector>

#include "entity/data/rgui_core.h"
#include "platform/objects/scene_object.h"

namespace Engine {
class Animation;
class Animator;
class Camera;
class Canvas;
class CanvasRenderer;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Quorvel {

class RGUICom;
class RGUIComBlock;
class RGUIEntity;
class RGUINodeTreeBatcher;

enum class RGUINodeFlag : int32_t {
  Dirty = 1 << 0,  ///< Queued for the passes.

  // What has happened since the node was last rendered. Components read these in OnRender.
  Awake = 1 << 1,
  ParentTransformPathChange = 1 << 2,
  ParentNodeChange = 1 << 3,
  CanvasNodeChange = 1 << 4,
  ActiveStateChange = 1 << 5,
  RectTransformDimensionsChange = 1 << 6,

  LayoutChange = 1 << 7,          ///< Cleared after the node's control-layout step.
  UseRectMas2DClipRect = 1 << 8,  ///< A mask above clips the node...
  RectMas2DVaildRect = 1 << 9,    ///< ...to a rectangle that is not empty...
  RectMask2DCull = 1 << 10,       ///< ...or to nothing.
  Gray = 1 << 11,
  WaitDestroyGo = 1 << 13,      ///< In a destroy batch.
  WaitDestroyGoRoot = 1 << 14,  ///< Destroyed itself, not just along with an ancestor.
  WaitRelease = 1 << 15,
  OffUILogic = 1 << 16,   ///< On a logic root: switched off. On another node: parked until its root is on again.
  IgnoreDirty = 1 << 17,  ///< No part of the interface, so the passes have nothing to do with it.
  LogicRootTransfom = 1 << 18,
  ForceLayoutElement = 1 << 19,  ///< Layout groups count it even while it is inactive.
  ResumeUILogic = 1 << 20,       ///< Became dirty while parked.
  AwakeAndWaitEnable = 1 << 21,
  LayoutGroupChild = 1 << 22,
};

constexpr RGUINodeFlag operator|(RGUINodeFlag a, RGUINodeFlag b) {
  return static_cast<RGUINodeFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

/// The runtime's view of one scene object. Nodes are pooled: hold a `Ref<RGUINode>`, which goes stale when the node is
/// released, or the node together with its id. The memory of a node is never freed.
class RGUINode final : public Object {
  ENGINE_OBJECT(RGUINode, Object);

 public:
  static constexpr Rect kNoClip{-10000, -10000, 20000, 20000};

  /// The parent of all top-level nodes. It has no object and no entity.
  static RGUINode& RootNode();

  /// Names this life of the node; 0 in the pool.
  int nodeId = 0;
  int depth = 0;
  ActiveState activeState = ActiveState::None;
  int32_t flag = 0;
  // Each pass that brings a batch to life reads the state above and the four below of every node in turn; kept in
  // one stretch, a large batch costs fewer cache lines per node.
  /// The entity and the block are set from the node's creation to its release.
  RGUIEntity* entity = nullptr;
  RGUIComBlock* comBlock = nullptr;
  /// The batch that is bringing it to life, while one is.
  RGUINodeTreeBatcher* awakeBathcher = nullptr;
  /// The window or view that it belongs to.
  RGUINode* logicRootNode = nullptr;

  /// Children are listed in the order in which they came, not in sibling order; see GetOrderlyNodeList.
  RGUINode* parent = nullptr;
  RGUINode* firstChild = nullptr;
  RGUINode* lastChild = nullptr;
  RGUINode* prevBrother = nullptr;
  RGUINode* nextBrother = nullptr;
  /// The nearest node with a canvas, itself included.
  RGUINode* canvasNode = nullptr;

  Ref<Transform> transform;
  Ref<RectTransform> rectTransform;
  Ref<CanvasRenderer> canvasRenderer;
  /// The canvas of `canvasNode`.
  Ref<Canvas> canvas;

  RGUINodeTreeBatcher* destoryBatcher = nullptr;
  /// How many descendants came from the same stored tree.
  int linkChildrenCount = 0;
  /// In the space of the root canvas.
  Rect clipRect = kNoClip;
  /// The logic root that lists it as parked.
  RGUINode* parkedUnder = nullptr;
  /// The last round of passes that took the node, so that one queued twice is visited once.
  uint32_t passRound = 0;
  /// Its place in the pool of nodes, which never changes.
  uint32_t poolSlot = 0;

  /// Whether any of the flags is set.
  bool HasFlag(RGUINodeFlag flags) const { return (flag & static_cast<int32_t>(flags)) != 0; }
  void SetFlag(RGUINodeFlag flags, bool value = true) {
    flag = value ? flag | static_cast<int32_t>(flags) : flag & ~static_cast<int32_t>(flags);
  }
  void ClearFlag(RGUINodeFlag flags) { SetFlag(flags, false); }

  bool IsActive() const {
    return activeState == ActiveState::Enable ||
           (activeState == ActiveState::Awake && HasFlag(RGUINodeFlag::AwakeAndWaitEnable));
  }
  bool IsDestroy() const { return activeState == ActiveState::Destroy; }
  bool IsDie() const { return HasFlag(RGUINodeFlag::WaitDestroyGo) || IsDestroy(); }
  /// Dying, or not yet alive. Walks skip such a child with its subtree.
  bool IsInValid() const { return IsDie() || activeState == ActiveState::None; }
  /// Whether the node is still in the life that had this id.
  bool IsNodeValid(int id) const { return id >= 1 && id == nodeId && entity; }
  /// Parks the node if its logic root is off.
  bool IsOffUILogic();
  bool IsExistsChildNode() const { return firstChild != nullptr; }

  /// Null for the tree's root and in the pool.
  SceneObject* GetGameObject() const;
  const std::string& Name() const override;

  // Links. The node tree keeps them in step with the transforms; nobody else needs these.
  void AddChildNode(RGUINode& node);
  /// The removed node still names its parent.
  void RemoveChildNodeInDestroy(RGUINode& node);
  void ChangeParentNode(RGUINode& newParent);
  void UpdateNodeInParentPathChange();
  /// Whether its parent lists it.
  bool IsLinked() const { return parent && (prevBrother || parent->firstChild == this); }

  /// Descendants keep their logic root until they are moved.
  void MarkLogicRootTransform();
  void UnmarkLogicRootTransform();

  /// These two do nothing to a node whose enabled graphic is not maskable.
  void SetClipRect(bool useClipRect, bool validRect, const Rect& rect);
  /// Only remembers the clip, for descendants to take.
  void KeepClipRect(bool useClipRect, bool validRect, const Rect& rect);
  bool IsOutOfRectClip() const;
  bool RaycastInParentMask(Vector2 uiPoint) const;
  /// The upright box around the node's rectangle in the space of its root canvas, or of the world if it has none.
  Rect GetRootCanvasRect() const;
  /// How many masks lie between the node and its canvas.
  int GetStencilDepth() const;

  /// Null if the node has no component of the kind, or it is no T.
  template <class T = RGUICom>
  T* GetCom(ComType kind) const {
    return As<T>(FindCom(kind));
  }
  template <class T = RGUICom>
  T* GetOrAddCom(ComType kind) {
    return As<T>(FindOrAddCom(kind));
  }

  RGUICom* GetComInParentNodes(ComType kind, bool includeSelf, bool includeInactive) const;
  /// Appends, nearest first.
  void GetComsInParentNodes(ComType kind, std::vector<RGUICom*>& coms, bool includeSelf, bool includeInactive) const;
  RGUICom* GetComInChildrenNodes(ComType kind, bool includeSelf, bool includeInactive, bool isRecursion) const;
  /// Appends. Unlike the single search, it takes the node's own component whether that is active or not.
  void GetComsInChildrenNodes(ComType kind, std::vector<RGUICom*>& coms, bool includeSelf, bool isRecursion,
                              bool includeInactive) const;
  Renderer* GetRenderer() const;
  void GetRenderersInChildrenNodes(std::vector<Renderer*>& renderers, bool includeSelf, bool includeInactive) const;

  /// Replaces the list's contents by the valid children, in sibling order.
  void GetOrderlyNodeList(std::vector<RGUINode*>& nodeList) const;
  RGUINode* FindChildNodeByName(std::string_view name, bool isRecursion) const;
  /// By names with "/" between them.
  RGUINode* FindChildNodeByPath(std::string_view path) const;

  /// The node that a link id names. Null once the batch that made this node has finished.
  RGUINode* GetLinkEntityNode(int linkId) const;
  std::vector<Ref<RGUINode>> GetLinkEntityNodes(std::span<const int32_t> linkIds) const;

  // These act on the scene object, and the tree follows.
  void SetGoActive(bool isActive);
  void SetTransformParent(Transform* parentTransform, bool worldPositionStays);
  void SetTransformParent(RGUINode& parentNode, bool worldPositionStays);
  int GetTransformChildCount() const { return transform->ChildCount(); }
  void SetTransformSiblingIndex(int index) { transform->SetSiblingIndex(index); }
  /// The scene objects' own components of the class that `kind` mirrors.
  Component* GetComponentInParent(ComType kind, bool includeInactive) const;
  Component* GetComponentInChildren(ComType kind, bool includeInactive) const;
  std::vector<Component*> GetComponentsInChildren(ComType kind, bool includeInactive) const;
  /// The scene objects' own players under the node, the node's included.
  std::vector<Engine::ParticleSystem*> GetParticleSystemsInChildren(bool includeInactive) const;
  std::vector<Engine::Animator*> GetAnimatorsInChildren(bool includeInactive) const;
  std::vector<Engine::Animation*> GetAnimationsInChildren(bool includeInactive) const;
  /// Replaces the list's contents.
  void GetSkinnedMeshRenderersInChildren(std::vector<Engine::SkinnedMeshRenderer*>& components,
                                         bool includeInactive) const;

  /// Takes the transforms, canvas renderer and canvas from the scene object.
  void FindEngineComponents();
  /// Ends every handle, in scripts or not, to the scene object and to its components of both sorts.
  void OnRemoveScriptReference();
  /// Ends this life.
  void Clear();

 private:
  template <class T>
  static T* As(RGUICom* com) {
    if constexpr (std::is_same_v<T, RGUICom>) {
      return com;
    } else {
      return Cast<T>(com);
    }
  }

  RGUICom* FindCom(ComType kind) const;
  RGUICom* FindOrAddCom(ComType kind);
  bool AcceptsClip() const;
  /// SetClipRect for a clip that the node does not show yet.
  void ChangeClipRect(bool useClipRect, bool validRect, const Rect& rect);
  template <class T>
  std::vector<T*> EngineComponentsInChildren(bool includeInactive) const;
};

}  // namespace Quorvel
