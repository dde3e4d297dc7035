/*
 * Joins the shared actor renderer to the engine: the create, enable, disable, update and destroy
 * hooks pass straight to ActorRenderCore, which asks back for the attachments, effects and
 * animation controller held here. ToClassic fills the component from an entity record, and
 * Describe names the same stored fields. Bone names and effect attachments are collected on first
 * use and then kept, so children added later are not among them. Animator calls go through one
 * cached controller and, apart from the clip callback, do nothing without it.
 */
#include "classic/actors/actor_render.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/attachments/game_object_attach.h"
#include "entity/data/classic_node.h"
#include "foundation/tables/system_infos.h"
#include "loading/tables/content_ids.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"
#include "render/actors/actor_render_effects.h"
#include "scene_components/actors/render/rgui_actor_render.h"

namespace Quorvel {

ActorRender::ActorRender() = default;

void ActorRender::Describe(Fields& f) {
  f.Array("renderList", renderList, [&f](RenderItem& item) {
    f.Record({}, [&] {
      f.Field("renderer", item.renderer);
      DescribeId(f, "pbrMaterialId", item.pbrMaterialId, ContentId::Material);
      DescribeId(f, "uiMaterialId", item.uiMaterialId, ContentId::Material);
    });
  });
  f.Field("nodeArray", nodeArray);
  f.Field("materialAttach", materialAttach);
  f.Field("meshAttach", meshAttach);
}

void ActorRender::ToClassic(const ActorRenderItem& item, ClassicNode& node) {
  ActorRender& render = node.Add<ActorRender>();
  // Both lists get their full size before any link is followed, because the callbacks write by
  // index: three entries in the record give slots 0 to 2.
  render.renderList.resize(item.rendererItems.size());
  for (size_t index = 0; index < item.rendererItems.size(); ++index) {
    const ActorRenderItem::RendererItem& entry = item.rendererItems[index];
    render.renderList[index].pbrMaterialId = entry.pbrMaterialId;
    render.renderList[index].uiMaterialId = entry.uiMaterialId;
    // The index is captured by value, as the loop variable moves on; the component is captured by
    // reference, so it must still exist when the callback runs.
    node.WithLinked<Renderer>(entry.rendererLinkId,
                              [&render, index](Renderer& renderer) { render.renderList[index].renderer = &renderer; });
  }
  render.nodeArray.resize(item.nodeArrayLinkIds.size());
  for (size_t index = 0; index < item.nodeArrayLinkIds.size(); ++index) {
    node.WithLinkedObject(item.nodeArrayLinkIds[index],
                          [&render, index](SceneObject& object) { render.nodeArray[index] = &object; });
  }
  // The linked node's material attachment has joined the one on the template's root.
  node.WithLinkedObject(item.materialAttachLinkId, [&render, &root = node.GetRoot()](SceneObject&) {
    render.materialAttach = root.GetComponent<MaterialAttach>();
  });
  node.WithLinked<MeshAttach>(item.meshAttachLinkId, [&render](MeshAttach& attach) { render.meshAttach = &attach; });
}

// The engine's hooks.

void ActorRender::OnCreate() {
  // The static flag is copied once, so that Destroy is given the same answer as Awake even if the
  // flag changes during the actor's life.
  isMaterialsResolved_ = SystemInfos::s_isAssetBundle;
  ActorRenderCore::Awake(isMaterialsResolved_);
}

void ActorRender::OnEnable() { ActorRenderCore::Enable(); }
void ActorRender::OnDisable() { ActorRenderCore::Disable(); }
void ActorRender::OnUpdate() { ActorRenderCore::Update(); }
void ActorRender::OnDestroy() { ActorRenderCore::Destroy(isMaterialsResolved_); }

// What the core asks of the shell.

IMaterialAttach* ActorRender::MaterialAttachOf() const { return materialAttach.Get(); }
MeshAttachLogic* ActorRender::MeshAttachOf() const { return meshAttach.Get(); }

std::unique_ptr<IActorRenderEffect> ActorRender::CreateRenderEffect(ActoRenderEffectType type) {
  return CreateActorRenderEffect(type, renderList);
}

void ActorRender::GetAttach(MeshAttach*& mesh, MaterialAttach*& material) const {
  mesh = meshAttach.Get();
  material = materialAttach.Get();
}

const std::vector<std::string>& ActorRender::TryGetBonesNameList() {
  // The flag is set before the search, so an actor with no skinned renderer at the first call
  // keeps an empty list from then on.
  if (std::exchange(isBonesNameListBuilt_, true)) return bonesNameList_;
  if (const auto* skinned = GetObject().GetComponentInChildren<SkinnedMeshRenderer>(false)) {
    // A missing bone still takes a place, which keeps each name at its bone's index: Hip, none,
    // Head gives three entries, the middle one empty.
    for (const Ref<Transform>& bone : skinned->Bones()) bonesNameList_.push_back(bone ? bone->Name() : std::string());
  }
  return bonesNameList_;
}

// The animation controller.

ActorAnimController* ActorRender::actorAnimController() {
  // The reference reads as empty once its controller is gone, so the next call searches again
  // instead of returning a dead one.
  if (!m_actorAnimController) m_actorAnimController = GetObject().GetComponent<ActorAnimController>();
  return m_actorAnimController.Get();
}

void ActorRender::OnMainRoleChanged(bool mainRole) {
  if (ActorAnimController* controller = actorAnimController()) controller->SetIsMainRole(mainRole);
}

void ActorRender::SetAnimatorIsInUI(bool isInUI) {
  if (ActorAnimController* controller = actorAnimController()) controller->SetIsInUI(isInUI);
}

void ActorRender::SetAnimatorIsAlwaysAnimate(bool isAlwaysAnimate) {
  if (ActorAnimController* controller = actorAnimController()) controller->SetAnimatorIsAlwaysAnimate(isAlwaysAnimate);
}

void ActorRender::PreActiveAnimationClip(const std::string& clipName, bool isForceRenderingOff,
                                         std::function<void()> callback) {
  if (ActorAnimController* controller = actorAnimController()) {
    // The callback is handed over only in this branch, so the other one still holds it whole.
    controller->PreActiveClip(clipName, isForceRenderingOff, std::move(callback));
  } else if (callback) {
    callback();
  }
}

void ActorRender::Clear() {
  ClearRender();
  if (ActorAnimController* controller = actorAnimController()) controller->Clear();
}

}  // namespace Quorvel

namespace Quorvel {

// The attached effects: those on the actor and on its active objects below, collected once.

std::span<const Ref<GameObjectAttach>> ActorRender::GetAllAttachEffects() {
  // Marked as collected before the search, so even an empty result is final.
  if (!std::exchange(isAttachEffectsCollected_, true)) {
    for (GameObjectAttach* attach : GetObject().GetComponentsInChildren<GameObjectAttach>(false))
      allAttachEffects_.emplace_back(attach);
  }
  return allAttachEffects_;
}

void ActorRender::ApplyAttachEffects(bool isDisable, int qualityLevel) {
  // The list can outlive its attachments, so each reference is tested before use.
  for (const Ref<GameObjectAttach>& attach : GetAllAttachEffects())
    if (attach) attach->SetIsSceneOptimize(isDisable, qualityLevel);
}

}  // namespace Quorvel
