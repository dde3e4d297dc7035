/*
 * Puts a new part on a character by rewriting the character's own renderer, which stays in place
 * while bones, mesh and materials change. ChangePart drives it: the folding record is told of the
 * start, the attachments take the part's ids, Change rebinds the renderer, and the record is told
 * of the end. The renderer map and the folding record persist between changes until
 * ResetSkinChange, so materials must be resumed before that call.
 */
#include "scene_components/actors/dress/skin_change.h"

#include <fmt/format.h>

#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "platform/objects/log.h"
#include "pools/materials/material_mgr.h"
#include "pools/meshes/mesh_attach_logic.h"
#include "pools/scene/renderer_visibles.h"

namespace Quorvel {

namespace {

MeshAttachLogic* MeshAttachOf(ActorRenderCore& actorRender) {
  IMeshAttach* meshAttach = nullptr;
  IMaterialAttach* materialAttach = nullptr;
  actorRender.GetAttach(meshAttach, materialAttach);
  // Null both when the actor render has no mesh attachment and when it has one of another kind;
  // callers treat the two alike.
  return dynamic_cast<MeshAttachLogic*>(meshAttach);
}

/// The last skinned renderer of the part's render list.
SkinnedMeshRenderer* LastSkinnedOf(const ActorRenderCore& part) {
  for (auto item = part.renderList.rbegin(); item != part.renderList.rend(); ++item) {
    if (auto* skinned = Engine::Cast<SkinnedMeshRenderer>(item->renderer.Get())) return skinned;
  }
  return nullptr;
}

}  // namespace

std::string_view SkinChangeCore::NameOf(const ActorRenderCore& actorRender) {
  const SceneObject* object = actorRender.GetGameObject();
  return object ? std::string_view(object->Name()) : std::string_view("null");
}

const SkinRenderers& SkinChangeCore::SkinDic() {
  // The flag, not the map's content, says that the search was made. A search without an actor
  // counts too, so renderers that appear later are found only after ResetSkinChange.
  if (!isSkinDicBuilt_) {
    if (SceneObject* actor = SkinActor()) skinDic_ = FindSkinRenderers(*actor);
    isSkinDicBuilt_ = true;
  }
  return skinDic_;
}

void SkinChangeCore::MakeSkinBone(SceneObject& actor, std::vector<std::string> exposedTransforms) {
  // While a record exists, later names are ignored.
  if (skinBone_ || exposedTransforms.empty()) return;
  skinBone_ = std::make_unique<ChangeSkinBone>(actor, std::move(exposedTransforms));
}

void SkinChangeCore::ResumeSkinMaterials() {
  // Reads the map directly instead of through SkinDic(), so that restoring materials never starts
  // a search.
  if (!isSkinDicBuilt_) return;
  for (const Ref<SkinnedMeshRenderer>& renderer : skinDic_) {
    if (renderer) MaterialMgr::Instance().ResumeSharedMaterials(renderer.Get());
  }
}

void SkinChangeCore::ResetSkinChange() {
  skinBone_.reset();
  skinDic_ = {};
  isSkinDicBuilt_ = false;
}

void SkinChangeCore::ChangeSkinPart(SkinType skinType, Object* newPart, int resId) {
  ChangePart(skinType, PartOf(newPart), resId);
}

void SkinChangeCore::ChangePart(SkinType skinType, ActorRenderCore* newPartAR, int resId) {
  // Without a folding record the id reads 0 each time, so asking for 7 twice applies the part
  // twice, while asking for 0 does nothing.
  if (resId == GetSkinBoneResId(skinType)) return;
  // Without a part nothing changes: neither the id on record nor the worn part's materials.
  if (!newPartAR) return;
  if (skinBone_) skinBone_->OnChangeSkinStart(skinType, resId);
  const size_t slot = static_cast<size_t>(skinType);
  // A type outside the range has no slot; a negative value turns into a huge index here and is
  // turned away as well.
  if (slot < kSkinTypeCount) {
    if (SkinnedMeshRenderer* oldRenderer = SkinDic()[slot].Get()) {
      ChangeMaterialAttach(*newPartAR, skinType);
      ChangeMeshAttach(*oldRenderer, *newPartAR);
      Change(oldRenderer, newPartAR, skinType);
    }
  }
  // Runs even when no renderer was found, so that the start told above is matched by an end.
  if (skinBone_) skinBone_->OnChangeSkinEnd(skinType);
}

void SkinChangeCore::ChangeMeshAttach(SkinnedMeshRenderer& oldRenderer, ActorRenderCore& newPartAR) {
  ActorRenderCore* own = OwnActorRender();
  MeshAttachLogic* ownMeshes = own ? MeshAttachOf(*own) : nullptr;
  MeshAttachLogic* partMeshes = MeshAttachOf(newPartAR);
  if (!ownMeshes || !partMeshes) return;
  SkinnedMeshRenderer* partRenderer = LastSkinnedOf(newPartAR);
  // A part whose renderer has no mesh item keeps the character's mesh ids as they are.
  const MeshAttachLogic::MeshItem* item = partRenderer ? partMeshes->GetMeshItem(partRenderer) : nullptr;
  if (!item) return;
  // The ids are looked up under the part's renderer but stored under the character's own, the one
  // that goes on being drawn.
  ownMeshes->ChangeRendererUseMeshData(&oldRenderer, item->guidStrId, item->guidStrIdLod1, item->guidStrIdLod2);
}

void SkinChangeCore::Change(SkinnedMeshRenderer* oldRenderer, ActorRenderCore* newPartAR, SkinType skinType) {
  if (!oldRenderer || !newPartAR) return;
  MaterialMgr::Instance().ResumeSharedMaterials(oldRenderer);

  const bool isAssetBundle = SystemInfos::GetIsAssetBundle();
  ActorRenderCore* own = OwnActorRender();
  // Only a mesh attachment on both sides can bring the new mesh; without one, the part's own mesh is taken, or the
  // renderer would stay hidden with the old mesh for good.
  const bool streamsMesh = isAssetBundle && own && MeshAttachOf(*own) && MeshAttachOf(*newPartAR);
  SceneObject* partObject = newPartAR->GetGameObject();
  SkinnedMeshRenderer* partRenderer =
      !streamsMesh && partObject ? partObject->GetComponentInChildren<SkinnedMeshRenderer>() : nullptr;
  // Leaves before the bones are written, so the renderer keeps its old bones and mesh together;
  // its own materials are already back.
  if (!isAssetBundle && partRenderer && !partRenderer->sharedMesh && !HasMeshAttach(*newPartAR)) {
    return Log::Error("资源异常！模型没有网格数据！  {}", partRenderer->GetObject().Name());
  }

  // Skinned meshes refer to bones by position, so the new mesh needs the array in the part's
  // order; with the old order its vertices would follow the wrong bones. The array is borrowed and
  // must not be used after its release.
  auto bones = BoneArrays::Get(BoneCount(*newPartAR, skinType));
  FillBones(*newPartAR, skinType, *bones);
  SetRendererBones(*oldRenderer, *bones);
  BoneArrays::Release(std::move(bones));

  if (streamsMesh) {
    // The mesh attachment brings the new mesh; the actor render shows the renderer again once it is in.
    RendererVisibles::SetForceRenderingOff(oldRenderer, true, RendererVisibles::RenderingReason::Mesh);
    own->isNeedCalcMeshRenderering = true;
  } else if (partRenderer && partRenderer->sharedMesh) {
    oldRenderer->sharedMesh = partRenderer->sharedMesh;
  }

  // Bones and mesh need no actor render of the character; only the materials below do.
  if (!own) return;
  if (newPartAR->renderList.empty()) {
    return WebGLLogs::LogError(
        WebGLLogType::Error_One,
        fmt::format("时装部位的renderList为空，请检查资源{}的Actor Render组件", NameOf(*newPartAR)));
  }
  // Only the first entry gives materials, whereas the mesh ids come from the last skinned one.
  const RenderItem& item = newPartAR->renderList.front();
  if (isAssetBundle) {
    own->ChangeRenderMaterial(oldRenderer, item.pbrMaterialId, item.uiMaterialId);
  } else {
    own->ChangeRenderMaterial(oldRenderer, item.pbrMaterial.Get(), item.uiMaterial.Get());
  }
  own->UpdateSharedMaterial();
}

}  // namespace Quorvel
