#pragma once

#include <memory>
#include <vector>

#include "entity/data/com_type.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

class RGUICom;
class RGUIComBlock;
class RGUIData;
class RGUINode;
struct NodeTree;

/// The one component that the runtime puts on each scene object that it builds or adopts. It ties the object to its
/// node, passes the engine's notifications on to the node tree and hosts the routines of the node's components. It
/// stays on the object while that waits in the pool.
class RGUIEntity final : public Behaviour {
  ENGINE_OBJECT(RGUIEntity, Behaviour);

 public:
  // Beside the component's own state: what the activation's hooks and the canvas's notice follow, and what the build
  // reads of each entity as it switches the objects on. What the read pass takes lies together after them.
  RGUINode* node = nullptr;
  int linkId = -1;
  /// NodeCreateFlag bits.
  int createFlag = 0;

  // Where in the entity data the object comes from. A copy of the object takes these along.
  int rguiDataId = -1;
  int treeIndex = -1;
  int comblockId = 0;
  /// Shared by all objects of one instantiation, and by later copies of them.
  int treeLinkInfoId = 0;
  int componentGroupId = 0;
  /// Whether the rectangle took its record as the object was made, for the record's reading to pass over.
  bool rectRecordTaken = false;
  /// Keeps the blob alive for the node's components.
  std::shared_ptr<const RGUIData> rguiData;
  RGUIComBlock* comBlock = nullptr;

  RGUIEntity() { CountAsCreated(); }

  /// Binds the node and takes a component block for it.
  void Initialize(RGUINode& newNode);
  /// Gives the block back and forgets everything.
  void Release();
  /// Forgets everything without releasing the components, for when the whole runtime stops.
  void Unbind();
  void CalcComponentId();
  void OnReadComBlockData();

  /// The template that the object was built from; empty for an adopted object.
  NodeTree Tree() const;
  std::string_view AssetName() const;

  RGUINode* GetNode() const { return node; }
  RGUIComBlock* GetComBlock() const { return comBlock; }

  // As those of the block, and null or nothing without one.
  RGUICom* GetCom(ComType kind) const;
  RGUICom* GetOrAddCom(ComType kind);
  void GetComs(std::vector<RGUICom*>& coms) const;
  RGUICom* TryGetLayoutCom() const;
  RGUICom* TryGetSelectableCom() const;
  RGUICom* TryGetRendererCom() const;

  /// The object's own component, added together with its mirror if it is missing. Null if no kind mirrors it.
  Component* GetOrAddComonentAndCom(ComType kind);
  Component* GetOrAddComonentAndCom(const Type& type);

  void Describe(Fields& f) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnRectSizeChanged() override;
  void OnCanvasHierarchyChanged() override;
  void OnDestroy() override;
};

}  // namespace Quorvel
