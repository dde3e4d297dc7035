/*
 * Runs a trail of fading copies of the actor's body. ShowGhost only sets up the run; OnLateUpdate
 * then adds at most one ghost a frame, fades those shown and ends the run at a fixed time. Ghosts
 * stay in a list between runs, hidden, and are shown again instead of being made anew, until
 * OnDisable destroys them. Each GhostItem owns a baked mesh id and an object id, both of which
 * have to go back to their pools.
 */
#include "classic/actors/character_ghost.h"

#include <fmt/format.h>

#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_render.h"
#include "entity/creation/game_objects.h"
#include "entity/nodes/rgui_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/time/srp_time.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/transform.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_mgr.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "scene_components/attachments/rgui_material_attach.h"

namespace Quorvel {
namespace {

constexpr std::string_view kGhostBundle = "misc/roleghost_prefab";
const PropertyId kAlphaMultiplier("_AlphaMultiplier");

Renderer* GhostRenderer(SceneObject* object) {
  return object ? object->GetComponentInChildren<Renderer>(true) : nullptr;
}

/// The ghost's material loads at once, whether the classic component or the entity one of the node holds it.
void LoadGhostMaterialAtOnce(SceneObject& object) {
  if (auto* attach = object.GetComponentInChildren<MaterialAttach>(true))
    return attach->SetLoadPriority(LoadPriority::Sync);
  const RGUINode* node = RGUINodeTree::GetNodeInGo(&object);
  RGUICom* com = node ? node->GetComInChildrenNodes(ComType::MaterialAttach, true, true, true) : nullptr;
  if (auto* attach = dynamic_cast<RGUIMaterialAttach*>(com)) attach->SetLoadPriority(LoadPriority::Sync);
}

}  // namespace

void CharacterGhost::GhostItem::Bake(SkinnedMeshRenderer& body, float now) {
  // The earlier bake goes back before a new one is taken, and the exchange zeroes the id so that
  // it cannot be released twice.
  if (bakeId > 0) BakeMeshPools::Instance().ReleaseBakeMesh(std::exchange(bakeId, 0));
  Mesh* baked = nullptr;
  bakeId = BakeMeshPools::Instance().GetBakeMesh(&body, baked);
  bakeMesh = baked;
  // Remembered so that Enable can tell whether the body has changed its mesh since this bake.
  orignalMesh = body.sharedMesh;
  showTime = now;
  const Transform& pose = body.GetObject().GetTransform();
  position = pose.Position();
  rotation = pose.Rotation();
}

void CharacterGhost::GhostItem::Create(SkinnedMeshRenderer& body, Transform* root, int type, float now) {
  state = State::Enable;
  Bake(body, now);
  // An id below 1 means there is no baked mesh to show, so no object is requested.
  if (bakeId < 1) return;
  // Held by the completion too: it may come after the ghost was given up, and then gives the object straight back.
  auto self = shared_from_this();
  goItemId = GameObjects::Create(
      kGhostBundle, fmt::format("roleghost_{}.prefab", type), true,
      [self](int id, SceneObject* object) {
        if (!object) return;
        if (self->state == State::Destory) {
          if (self->bakeId > 0) BakeMeshPools::Instance().ReleaseBakeMesh(std::exchange(self->bakeId, 0));
          GameObjects::Release(id);
          return;
        }
        self->OnCreated(object);
      },
      LoadPriority::Sync, root);
}

void CharacterGhost::GhostItem::OnCreated(SceneObject* object) {
  gameObj = object;
  if (auto* filter = object->GetComponentInChildren<MeshFilter>(true)) filter->sharedMesh = bakeMesh;
  // FadeOut writes the alpha into this clone, so each ghost fades on its own.
  material = MaterialMgr::Instance().GetClonedMaterial(GhostRenderer(object));
  LoadGhostMaterialAtOnce(*object);
  // Disable may have come before the object did; the object then arrives hidden.
  object->SetActive(state == State::Enable);
  TakePose();
}

void CharacterGhost::GhostItem::TakePose() {
  if (SceneObject* object = gameObj.Get()) {
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
  }
}

void CharacterGhost::GhostItem::Enable(SkinnedMeshRenderer& body, float now) {
  state = State::Enable;
  showTime = now;
  // The last run left the clone faded, so it starts again from full strength.
  if (Material* faded = material.Get()) faded->SetFloat(kAlphaMultiplier, 1);
  if (SceneObject* object = gameObj.Get()) object->SetActive(true);
  const Transform& pose = body.GetObject().GetTransform();
  position = pose.Position();
  rotation = pose.Rotation();
  // The bake of an earlier run is kept, its pose with it, while the body wears the same mesh.
  if (body.sharedMesh.Get() != orignalMesh.Get()) {
    Bake(body, now);
    if (auto* filter = gameObj ? gameObj->GetComponentInChildren<MeshFilter>(true) : nullptr) {
      filter->sharedMesh = bakeMesh;
    }
  }
  TakePose();
}

void CharacterGhost::GhostItem::Disable() {
  state = State::Disable;
  if (SceneObject* object = gameObj.Get()) object->SetActive(false);
}

void CharacterGhost::GhostItem::FadeOut(float now, float speedFactor) {
  Material* faded = material.Get();
  if (!faded) return;
  // With a factor of 2.5, a ghost 0.1 seconds old has an alpha of 0.75, and at 0.4 seconds it
  // reaches 0 and its object is hidden. The state stays Enable; only the object is switched off.
  const float alpha = 1 - (now - showTime) * speedFactor;
  if (alpha > 0) {
    faded->SetFloat(kAlphaMultiplier, std::min(alpha, 1.f));
  } else if (SceneObject* object = gameObj.Get()) {
    object->SetActive(false);
  }
}

void CharacterGhost::GhostItem::Destroy() {
  if (state == State::None) return;
  state = State::Destory;
  // The renderer is found through gameObj, so this has to come before the object is released and
  // the reference cleared.
  MaterialMgr::Instance().ResumeSharedMaterials(GhostRenderer(gameObj.Get()));
  if (bakeId > 0) BakeMeshPools::Instance().ReleaseBakeMesh(std::exchange(bakeId, 0));
  GameObjects::Release(std::exchange(goItemId, 0));
  gameObj = nullptr;
  material = nullptr;
}

CharacterGhost* CharacterGhost::Bind(SceneObject* go) { return go ? go->GetOrAddComponent<CharacterGhost>() : nullptr; }

void CharacterGhost::ShowGhost(int type, int maxGhostNum, int /*maxConcurrentGhostNum*/, float timeInterval) {
  // Hides the old ghosts but keeps them in the list, where the new run picks them up by index from
  // 0.
  DisableAll();
  curMaxGhostNum_ = maxGhostNum;
  ghostType_ = type;
  curGhostIdx_ = 0;
  ghostLastCreateTime_ = 0;
  ghostInterval_ = timeInterval;
  // Five ghosts at 0.2 seconds give an end time 0.8 seconds after this call.
  disableAllGhostTime_ = SRPTime::GetFrameTime() + static_cast<float>(maxGhostNum - 1) * timeInterval;
}

SkinnedMeshRenderer* CharacterGhost::GetGhostBakeRenderer() const { return skinnedMeshRenderer_.Get(); }
Transform* CharacterGhost::Root() const { return root_.Get(); }
void CharacterGhost::SetRoot(Transform* root) { root_ = root; }

void CharacterGhost::OnStart() {
  actorRender_ = GetObject().GetComponent<ActorRender>();
  if (ActorRender* render = actorRender_.Get()) {
    // Takes the first renderer whose object is named "Body". Without one, OnLateUpdate returns
    // early and no ghost is made.
    for (const Ref<SkinnedMeshRenderer>& renderer : render->GetSkinnedMeshRenderers()) {
      if (renderer && renderer->GetObject().Name() == "Body") {
        skinnedMeshRenderer_ = renderer;
        break;
      }
    }
  }
}

void CharacterGhost::OnLateUpdate() {
  SkinnedMeshRenderer* body = skinnedMeshRenderer_.Get();
  if (ghostType_ == -1 || !body) return;
  const float now = SRPTime::GetFrameTime();
  if (now >= disableAllGhostTime_) {
    ghostType_ = -1;
    return DisableAll();
  }
  ActorRender* render = actorRender_.Get();
  if (render && render->HasAnimController() && curGhostIdx_ < curMaxGhostNum_ &&
      now - ghostLastCreateTime_ >= ghostInterval_) {
    // The time is set to now, not moved on by one interval, so a long frame yields one ghost and
    // the missed ones are not caught up.
    ghostLastCreateTime_ = now;
    // After a run that made three ghosts, indexes 0 to 2 are enabled again and index 3 is created.
    if (curGhostIdx_ < std::ssize(ghostList_)) {
      ghostList_[curGhostIdx_]->Enable(*body, now);
    } else {
      ghostList_.emplace_back(std::make_shared<GhostItem>())->Create(*body, root_.Get(), ghostType_, now);
    }
    ++curGhostIdx_;
  }
  // Fades only the ghosts of the current run. The second bound matters once OnDisable has emptied
  // the list, since the counter keeps its value there.
  for (int i = 0; i < curGhostIdx_ && i < std::ssize(ghostList_); ++i) ghostList_[i]->FadeOut(now, speedFactor_);
}

void CharacterGhost::OnDisable() {
  // The list is emptied before the ghosts are destroyed, so none of them can be enabled again
  // later.
  for (const std::shared_ptr<GhostItem>& ghost : std::exchange(ghostList_, {})) ghost->Destroy();
}

void CharacterGhost::DisableAll() {
  for (const std::shared_ptr<GhostItem>& ghost : ghostList_) ghost->Disable();
}

}  // namespace Quorvel
