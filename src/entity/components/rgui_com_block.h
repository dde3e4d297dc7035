#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "entity/components/rgui_com.h"
#include "platform/objects/object_heap.h"
#include "widgets/graphics/data/layout_source.h"

namespace Quorvel {

/// The components of one node, at most one of each kind, in the order in which they were added. Everything that is
/// said to a node's components goes through here, in that order. Hooks may add components meanwhile. Blocks and their
/// lists live in the object heap, beside each other rather than wherever the global heap has room.
class RGUIComBlock : public ObjectHeap::Placed {
 public:
  RGUINode* node = nullptr;

  /// Makes the components of a stored block. Without a blob it makes the mirrors of the entity's component group.
  void ReadInPool(const RGUIData* data, int comblockId);
  /// Hands every component back to its pool.
  void Release();

  RGUICom* GetCom(ComType kind) const;
  /// A new component catches up with its node's life. Null, with a logged error, for a kind that is not registered.
  RGUICom* GetOrAddCom(ComType kind);
  /// Do not hold it across a call that may add a component.
  std::span<RGUICom* const> Coms() const { return blockList_; }
  void GetComs(std::vector<RGUICom*>& coms) const { coms.insert(coms.end(), blockList_.begin(), blockList_.end()); }

  // Of each set of kinds, the component that was added last, or null.
  RGUICom* TryGetLayoutCom() const { return remembered_.layout; }
  RGUICom* TryGetSelectableCom() const { return remembered_.selectable; }
  RGUICom* TryGetRendererCom() const { return remembered_.renderer; }
  RGUICom* TryGetGraphicCom() const { return remembered_.graphic; }
  RGUICom* TryGetTextCom() const { return remembered_.text; }
  void TryGetRendererComs(std::vector<RGUICom*>& coms, bool includeInactive) const;

  void OnLinkInNodeTree();
  void OnAwakeInNodeTree();
  /// Calls the enable or disable hooks that the node's state makes due.
  void OnActiveStateChanged();
  void OnDestroyInNodeTree();
  /// Ends every handle to the components.
  void OnRemoveScriptReference();

  void OnCalcLayout();
  /// Size fitters go first, so that a layout group on the same node places its children in the fitted rectangle.
  void OnControlLayout();
  /// A node that has just appeared or moved takes its parent's clip rectangle first.
  void OnRender();

  /// Whether no enabled component objects to the hit.
  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);
  /// Each value comes from the enabled component of the highest priority that has a wish; of equals, the largest.
  LayoutRequest GetBlockLayoutElementSize(int axis);
  void ModifyMesh(RGUIVertexStream& stream);
  bool TryGenerateModifyMeshIdentifier(RGUIGraphicMeshIdentifier& identifier);

 private:
  struct Remembered {
    RGUICom* layout = nullptr;
    RGUICom* selectable = nullptr;
    RGUICom* renderer = nullptr;
    RGUICom* graphic = nullptr;
    RGUICom* text = nullptr;
  };

  template <class Visit>
  void ForEach(Visit&& visit);
  void NoneReadInPool();
  RGUICom* AddNew(ComType kind);
  bool AddRequirements(ComType kind);
  void InheritClipRect();
  void CheckMirrors() const;

  /// A bit for each kind held, at its number modulo 64: a clear bit says at once that the block has none, which is
  /// most of what a walk up the tree asks.
  static uint64_t KindBit(ComType kind) { return uint64_t{1} << (static_cast<unsigned>(kind) & 63); }

  std::vector<RGUICom*, ObjectHeap::Allocator<RGUICom*>> blockList_;
  uint64_t kinds_ = 0;
  Remembered remembered_;
  /// How many of the components have layout steps of their own.
  int layoutComs_ = 0;
  /// Whether any component has a link step, and whether any has life-cycle hooks, of its own. Those of a block with
  /// neither are not reached by the link and life-cycle steps: what they would do there is only the bookkeeping of
  /// hooks that do nothing.
  bool anyLinks_ = false;
  bool anyLifeHooks_ = false;
};

}  // namespace Quorvel
