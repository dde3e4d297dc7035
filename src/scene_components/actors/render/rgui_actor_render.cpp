/*
 * Connects an actor's stored record to the shared rendering core. Reading the record fills in link
 * ids and material ids, and linking the node tree later turns those ids into attachments, scene
 * objects and renderers, so the read has to come first. The tree's awake, enable, update, disable
 * and destroy calls are then passed on to the core, which asks back for the attachments, the
 * actor's name and the attached effects. Release drops the links and references so that the
 * component can be read again for another record.
 */
#include "scene_components/actors/render/rgui_actor_render.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/system_infos.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/attachments/rgui_game_object_attach.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"

namespace Quorvel {

// The type arguments can be narrower than the members: both material ids are int32_t in memory but
// are described as uint16_t. Array elements have no name of their own, hence the empty ones below.
void ActorRenderItem::Describe(RecordFields& f) {
  f.Link<uint16_t>("meshAttach", meshAttachLinkId);
  f.Link<uint16_t>("materialAttach", materialAttachLinkId);
  f.Links<uint8_t, uint16_t>("nodeArray", nodeArrayLinkIds);
  f.Array<uint8_t>("rendererItems", rendererItems, [&f](RendererItem& item) {
    f.Record({}, [&] {
      f.Link<uint16_t>("renderer", item.rendererLinkId);
      f.MaterialId<uint16_t>("pbrMaterialId", item.pbrMaterialId);
      f.MaterialId<uint16_t>("uiMaterialId", item.uiMaterialId);
    });
  });
  f.Array<uint16_t>("bonesID", bonesID, [&f](uint16_t& bone) { f.Field({}, bone); });
}

// Does nothing to the node until the classic layer has set the hook.
void ActorRenderItem::ToClassic(ClassicNode& node) const {
  if (toClassic) toClassic(*this, node);
}

// The life cycle.

void RGUIActorRender::ReadInPool(int index) {
  RGUICom::ReadInPool(index);
  const auto& item = Record<ActorRenderItem>(index);
  meshAttachLinkId_ = item.meshAttachLinkId;
  // The node links and the bones below are views into the record's vectors, not copies, so the
  // record must outlive their use here.
  materialAttachLinkId_ = item.materialAttachLinkId;
  nodeArrayLinkIds_ = item.nodeArrayLinkIds;
  bonesID_ = item.bonesID;
  // Both lists grow in step, so index i in one belongs to index i in the other. Nothing is cleared
  // first: entries left from an earlier read would shift the pairs. The renderer itself stays
  // unset until linking.
  for (const ActorRenderItem::RendererItem& renderer : item.rendererItems) {
    renderList.push_back({.pbrMaterialId = renderer.pbrMaterialId, .uiMaterialId = renderer.uiMaterialId});
    renderLinkList_.push_back(renderer.rendererLinkId);
  }
}

void RGUIActorRender::OnLinkInNodeTree() {
  RGUICom::OnLinkInNodeTree();
  // A link that leads to no node leaves the attachment as it is, so one that a script has set
  // survives. The mesh attachment follows the same rule.
  if (Linked(materialAttachLinkId_))
    materialAttach_ = Linked<RGUIMaterialAttach>(materialAttachLinkId_, ComType::MaterialAttach);
  if (Linked(meshAttachLinkId_)) meshAttach_ = Linked<RGUIMeshAttach>(meshAttachLinkId_, ComType::MeshAttach);
  // Rebuilt from scratch because the tree may be linked again. A link without a node or object
  // still adds a null entry, which keeps each position equal to that of its link.
  nodeArray.clear();
  for (const LinkId link : nodeArrayLinkIds_) {
    const RGUINode* linked = Linked(link);
    nodeArray.emplace_back(linked ? linked->GetGameObject() : nullptr);
  }
  // A script may have set the render list since the record was read; items past the record's links keep theirs.
  for (size_t index = 0; index < renderList.size() && index < renderLinkList_.size(); ++index) {
    // With three items and two links, items 0 and 1 are looked up and item 2 is left alone. Unlike
    // the attachments, an item whose link finds no renderer is set to null.
    const RGUINode* linked = Linked(renderLinkList_[index]);
    RGUICom* com = linked && linked->entity ? linked->entity->TryGetRendererCom() : nullptr;
    renderList[index].renderer = com ? com->GetRenderer() : nullptr;
  }
}

void RGUIActorRender::OnAwakeInNodeTree() {
  RGUICom::OnAwakeInNodeTree();
  ActorRenderCore::Awake(true);
}

void RGUIActorRender::OnEnableInNodeTree() {
  RGUICom::OnEnableInNodeTree();
  ActorRenderCore::Enable();
  RGUIRunners::AddUpdate(this);
}

void RGUIActorRender::OnUpdate() { ActorRenderCore::Update(); }

void RGUIActorRender::OnDisableInNodeTree() {
  // Undoes the enabling in reverse order: the component leaves the update before the core shuts
  // down, and the base class comes last.
  RGUIRunners::RemoveUpdate(this);
  ActorRenderCore::Disable();
  RGUICom::OnDisableInNodeTree();
}

void RGUIActorRender::OnDestroyInNodeTree() {
  ActorRenderCore::Destroy(true);
  RGUICom::OnDestroyInNodeTree();
}

void RGUIActorRender::Release() {
  RGUICom::Release();
  ResetState();
  meshAttachLinkId_ = materialAttachLinkId_ = 0;
  // The view is emptied before the vector it may point into is cleared.
  nodeArrayLinkIds_ = {};
  ownNodeArrayLinkIds_.clear();
  bonesID_ = {};
  renderLinkList_.clear();
  materialAttach_ = nullptr;
  meshAttach_ = nullptr;
  allAttachEffects_.clear();
  // Lets the next life of this component search its own node for effects instead of using the list
  // of the last one.
  isAttachEffectsCollected_ = false;
  m_actorAnimController = nullptr;
}

void RGUIActorRender::GetInspectorInfo(InspectorRows& rows) const {
  rows.Label("RenderList");
  for (const RenderItem& item : renderList) {
    rows.Object("Renderer", item.renderer.Get());
    rows.Object("pbrMaterial", item.pbrMaterial.Get());
    rows.Int("pbrMaterialID", item.pbrMaterialId);
    rows.Object("uiMaterial", item.uiMaterial.Get());
    rows.Int("uiMaterialId", item.uiMaterialId);
  }
  rows.Label("NodeArray");
  // Each element goes by the name of its class.
  for (const Ref<SceneObject>& object : nodeArray) rows.Object(SceneObject::kType.name, object.Get());
}

// What the core asks of the shell.

IMaterialAttach* RGUIActorRender::MaterialAttachOf() const { return materialAttach_.Get(); }
MeshAttachLogic* RGUIActorRender::MeshAttachOf() const { return meshAttach_.Get(); }

std::unique_ptr<IActorRenderEffect> RGUIActorRender::CreateRenderEffect(ActoRenderEffectType type) {
  return ActorRenderCore::CreateRenderEffect(type);
}

std::string_view RGUIActorRender::ActorName() const {
  const SceneObject* object = GetGameObject();
  return object ? std::string_view(object->Name()) : std::string_view(Name());
}

void RGUIActorRender::GetAttach(RGUIMeshAttach*& meshAttach, RGUIMaterialAttach*& materialAttach) const {
  meshAttach = meshAttach_.Get();
  materialAttach = materialAttach_.Get();
}

void RGUIActorRender::SetNodeArrayLinkIds(std::vector<LinkId> links) {
  // The view is set again after the move, since the list's old storage, which it may have shown,
  // is gone. The node array keeps its objects until the tree is next linked.
  ownNodeArrayLinkIds_ = std::move(links);
  nodeArrayLinkIds_ = ownNodeArrayLinkIds_;
}

// Holds until the next linking finds a node for the stored link id, which then replaces it.
void RGUIActorRender::SetMaterialAttach(RGUIMaterialAttach* attach) { materialAttach_ = attach; }
void RGUIActorRender::SetMeshAttach(RGUIMeshAttach* attach) { meshAttach_ = attach; }

void RGUIActorRender::ApplyAttachEffects(bool isDisable, int qualityLevel) {
  // At most one search is made between releases, as the flag is raised in the same step that tests
  // it. Effects attached after that search are not in the list and do not get the setting.
  if (!std::exchange(isAttachEffectsCollected_, true) && node) {
    std::vector<RGUICom*> found;
    node->GetComsInChildrenNodes(ComType::GameObjectAttach, found, true, true, true);
    for (RGUICom* com : found)
      if (auto* attach = Cast<RGUIGameObjecAttach>(com)) allAttachEffects_.emplace_back(attach);
  }
  // The list is kept from call to call, so each entry is tested again before use.
  for (const Ref<RGUIGameObjecAttach>& attach : allAttachEffects_)
    if (attach) attach->SetIsSceneOptimize(isDisable, qualityLevel);
}

}  // namespace Quorvel

namespace Quorvel {

// The animation controller.

RGUIActorAnimController* RGUIActorRender::actorAnimController() {
  // A failed lookup is not remembered: a controller added later is found by the next call, while
  // an actor without one repeats the lookup each time.
  if (!m_actorAnimController) m_actorAnimController = GetCom<RGUIActorAnimController>(ComType::ActorAnimController);
  return m_actorAnimController.Get();
}

void RGUIActorRender::OnMainRoleChanged(bool mainRole) {
  if (RGUIActorAnimController* controller = actorAnimController()) controller->SetIsMainRole(mainRole);
}

void RGUIActorRender::SetAnimatorIsInUI(bool isInUI) {
  if (RGUIActorAnimController* controller = actorAnimController()) controller->SetIsInUI(isInUI);
}

void RGUIActorRender::SetAnimatorIsAlwaysAnimate(bool isAlwaysAnimate) {
  if (RGUIActorAnimController* controller = actorAnimController())
    controller->SetAnimatorIsAlwaysAnimate(isAlwaysAnimate);
}

void RGUIActorRender::PreActiveAnimationClip(const std::string& clipName, bool isForceRenderingOff,
                                             std::function<void()> callback) {
  if (RGUIActorAnimController* controller = actorAnimController()) {
    // The callback is handed over here or called below, so a caller waiting on it is not left
    // hanging when the actor has no controller.
    controller->PreActiveClip(clipName, isForceRenderingOff, std::move(callback));
  } else if (callback) {
    callback();
  }
}

// Lighter than Release: the link ids, attachments, collected effects and cached controller of this
// shell stay in place, so the actor can be used again without being read or linked anew.
void RGUIActorRender::Clear() {
  ClearRender();
  if (RGUIActorAnimController* controller = actorAnimController()) controller->Clear();
}

}  // namespace Quorvel
