/*
 * Ties a scene object to its node and component block, and hands engine callbacks on to the node
 * tree. Initialize makes the links, OnReadComBlockData fills the block, and Release gives it back
 * and clears the links. Component lookups go to the block and find nothing while there is none.
 */
#include "entity/components/rgui_entity.h"

#include "entity/components/rgui_com_block.h"
#include "entity/data/rgui_datas.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_pools.h"

namespace Quorvel {

void RGUIEntity::Initialize(RGUINode& newNode) {
  node = &newNode;
  comBlock = &RGUIPools::GetComBlock();
  comBlock->node = node;
  node->entity = this;
  node->comBlock = comBlock;
}

void RGUIEntity::Release() {
  // Comes before Unbind, because a block being released may still check its mirrors against this
  // entity's group.
  if (comBlock) RGUIPools::ReleaseComBlock(*comBlock);
  Unbind();
}

// Drops the block without giving it back to its pool, which Release has to do beforehand.
void RGUIEntity::Unbind() {
  rguiDataId = treeIndex = linkId = -1;
  comblockId = treeLinkInfoId = createFlag = componentGroupId = 0;
  rectRecordTaken = false;
  rguiData = nullptr;
  node = nullptr;
  comBlock = nullptr;
}

// A block read without data makes its mirrors from this group, so the group must be set by then.
void RGUIEntity::CalcComponentId() { componentGroupId = RGUICore::CalcComponentGroupId(GetObject()); }

void RGUIEntity::OnReadComBlockData() {
  // Data already held is kept. If the lookup gives null, ReadInPool falls back to the component
  // group.
  if (!rguiData) rguiData = RGUIDatas::GetRGUIData(rguiDataId);
  comBlock->ReadInPool(rguiData.get(), comblockId);
}

NodeTree RGUIEntity::Tree() const {
  // An unset index of -1 becomes the largest size_t and fails the same comparison as one past the
  // end.
  if (!rguiData || static_cast<size_t>(treeIndex) >= rguiData->nodeTrees.size()) return {};
  return {rguiData, &rguiData->nodeTrees[treeIndex]};
}

std::string_view RGUIEntity::AssetName() const {
  const NodeTree tree = Tree();
  // The view points into the stored data, not into the local tree, so it lasts as long as that
  // data does.
  return tree ? tree.item->assetName : std::string_view();
}

RGUICom* RGUIEntity::GetCom(ComType kind) const { return comBlock ? comBlock->GetCom(kind) : nullptr; }
RGUICom* RGUIEntity::GetOrAddCom(ComType kind) { return comBlock ? comBlock->GetOrAddCom(kind) : nullptr; }
RGUICom* RGUIEntity::TryGetLayoutCom() const { return comBlock ? comBlock->TryGetLayoutCom() : nullptr; }
RGUICom* RGUIEntity::TryGetSelectableCom() const { return comBlock ? comBlock->TryGetSelectableCom() : nullptr; }
RGUICom* RGUIEntity::TryGetRendererCom() const { return comBlock ? comBlock->TryGetRendererCom() : nullptr; }

void RGUIEntity::GetComs(std::vector<RGUICom*>& coms) const {
  if (comBlock) comBlock->GetComs(coms);
}

Component* RGUIEntity::GetOrAddComonentAndCom(ComType kind) {
  const RGUICom* mirror = GetOrAddCom(kind);
  // Null if the kind could not be added, or if it mirrors no engine component.
  return mirror ? mirror->GetComponent() : nullptr;
}

Component* RGUIEntity::GetOrAddComonentAndCom(const Type& type) {
  const std::optional<ComType> kind = RGUICore::TryConvertEngineComToRGUICom(type);
  // A type without a matching kind gives null and adds nothing.
  return kind ? GetOrAddComonentAndCom(*kind) : nullptr;
}

// The component group and the pointers are left out, as they are set at run time.
void RGUIEntity::Describe(Fields& f) {
  f.Field("rguiDataId", rguiDataId);
  f.Field("treeIndex", treeIndex);
  f.Field("comblockId", comblockId);
  f.Field("linkId", linkId);
  f.Field("treeLinkInfoId", treeLinkInfoId);
  f.Field("createFlag", createFlag);
}

// The callbacks pass the node on as it stands, which is null after Release.
void RGUIEntity::OnEnable() { RGUINodeTree::OnEntityEnable(node); }
void RGUIEntity::OnDisable() { RGUINodeTree::OnEntityDisable(node); }
void RGUIEntity::OnParentChanged() { RGUINodeTree::OnEntityTransformParentChanged(node); }
void RGUIEntity::OnRectSizeChanged() { RGUINodeTree::OnRectTransformDimensionsChange(node); }
void RGUIEntity::OnCanvasHierarchyChanged() { RGUINodeTree::OnCanvasHierarchyChanged(node); }
void RGUIEntity::OnDestroy() { RGUINodeTree::OnEntityDestroy(node); }

}  // namespace Quorvel
