#pragma once

#include <memory>

#include "entity/data/com_type.h"
#include "entity/data/record_fields.h"
#include "entity/data/record_pool.h"
#include "entity/nodes/rgui_node.h"
#include "loading/download/load_priority.h"
#include "widgets/graphics/data/layout_source.h"

namespace Engine {
class RGUIVertexStream;
}

namespace Quorvel {

class InspectorRows;
class RGUIData;
class RGUIGraphicMeshIdentifier;

/// The base of every entity component. A component lies in the pool of its kind or in the block of one node.
///
/// A tree comes to life in passes: every component reads its record; then node by node they link and awake; then they
/// are enabled. Enable and disable always alternate. A node that is destroyed is disabled at once, gets its destroy
/// hook within the frame, when every Ref and script handle to its components goes stale, and is released later.
/// An exception in a life-cycle hook is logged and ends only that hook.
class RGUICom : public Object {
  ENGINE_OBJECT(RGUICom, Object);

 public:
  ComType comType = ComType::Max;
  RGUINode* node = nullptr;
  /// The blob that it was read from, if any. The node keeps it alive.
  const RGUIData* rguiData = nullptr;

  /// Must undo everything: the next life starts from what this leaves. The node is still there.
  virtual void Release() {}
  /// Made without a record.
  virtual void NoneReadInPool() {}
  /// Made from `Record<Item>(index)`.
  virtual void ReadInPool(int /*index*/) {}
  /// The only time that link ids resolve. Not called for a component that is added to a live node.
  virtual void OnLinkInNodeTree() {}
  virtual void OnAwakeInNodeTree() {}
  virtual void OnEnableInNodeTree() {}
  virtual void OnDisableInNodeTree() {}
  /// Only on a node that had awoken.
  virtual void OnDestroyInNodeTree() {}

  // While registered with RGUIRunners.
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPreWillRenderCanvases() {}
  virtual void OnPostWillRenderCanvases() {}

  /// The scene object's component that this one mirrors.
  virtual Component* GetComponent() const { return nullptr; }
  /// The mirrored component has a new handle, so that scripts lose theirs: a mirror that holds one takes it again,
  /// and can still reset its component when it is released.
  virtual void RetakeComponent() {}
  /// What a component of a renderer kind draws with; by default the one it mirrors.
  virtual Renderer* GetRenderer() const;
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/, Camera* /*eventCamera*/) { return true; }
  virtual LayoutRequest GetLayoutElementSize(int /*axis*/) { return {0, 0, 0}; }
  virtual int GetLayoutPriority() const { return 0; }
  virtual void ModifyMesh(RGUIVertexStream&) {}
  /// A mesh modifier adds what tells its result from others, or answers false if its meshes cannot be shared.
  virtual bool TryGenerateModifyMeshIdentifier(RGUIGraphicMeshIdentifier&) { return false; }
  /// An enabled graphic that answers false keeps clip rectangles off its node.
  virtual bool IsMaskable() const { return true; }
  /// Lists what the entity debugger shows of the component, below its "enabled" row. Changes nothing.
  virtual void GetInspectorInfo(InspectorRows&) const {}
  /// For attachments: how urgently their assets are wanted.
  virtual void SetLoadPriority(LoadPriority) {}

  // The passes over dirty nodes: deepest first, then twice shallowest first.
  virtual void OnCalcLayout() {}
  virtual void OnControlLayout() {}
  virtual void OnRender() {}

  bool IsEnabled() const { return isEnabled_; }
  bool IsNodeActive() const { return node && node->IsActive(); }
  bool IsActiveAndEnabled() const { return isEnabled_ && IsNodeActive(); }
  /// On an active node this marks it dirty and, with `triggerEnable`, calls the enable or disable hook.
  void SetIsEnabled(bool value, bool triggerEnable = true);

  RGUINode* GetNode() const { return node; }
  SceneObject* GetGameObject() const { return node ? node->GetGameObject() : nullptr; }
  const std::string& Name() const override;

  /// Another component of the same node; null if there is none of that kind or it is no T.
  template <class T = RGUICom>
  T* GetCom(ComType kind) const {
    return node ? node->GetCom<T>(kind) : nullptr;
  }
  template <class T = RGUICom>
  T* GetOrAddCom(ComType kind) {
    return node ? node->GetOrAddCom<T>(kind) : nullptr;
  }

  void OnReadInPool(const RGUIData& data, int index);
  void OnReleaseInPool();

 protected:
  /// The record that ReadInPool was given the index of. It lasts until Release.
  template <class Item>
  const Item& Record(int index) const {
    return RGUIComDataPool<Item>::GetItem(RecordPool(), index);
  }

  /// For OnLinkInNodeTree: the linked node, or its component of a kind. Null if there is none. Keep it in a Ref.
  RGUINode* Linked(LinkId link) const { return node->GetLinkEntityNode(link); }
  template <class T>
  T* Linked(LinkId link, ComType kind) const {
    const RGUINode* linked = Linked(link);
    return linked ? linked->GetCom<T>(kind) : nullptr;
  }

 private:
  friend class RGUIComBlock;
  friend class RunnerList;

  const IRGUIComDataPool* RecordPool() const;
  // Each calls its hook only if that is due, whatever other hooks have done meanwhile.
  void Awake();
  void SettleRunning();

  bool isEnabled_ = true;
  bool isAwake_ = false;
  bool isRunning_ = false;  ///< Between the enable hook and the disable hook.
  /// One bit for each list of RGUIRunners: those it wants to be on, and those that hold an entry for it.
  uint8_t wantedRuns_ = 0;
  uint8_t listedRuns_ = 0;
};

}  // namespace Quorvel
