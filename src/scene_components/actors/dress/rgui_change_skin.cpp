/*
 * Lets an entity actor change its body, face and hair, working on the actor renders of the entity
 * nodes. Linking resolves the actor's bones into one array, and FillBones picks a new part's bones
 * from it by number, so linking must come before any part is filled. ChangeMaterialAttach swaps
 * the part's attached materials. A bone-folding record may also exist; enable, update, disable and
 * destroy are passed on to it when it does.
 */
#include "scene_components/actors/dress/rgui_change_skin.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"

namespace Quorvel {

void ChangeSkinItem::Describe(RecordFields& f) {
  // The names are kept as ids of global strings and become text only in TryUseBoneOptimize.
  f.Array<uint8_t>("exposedTransforms", exposedTransformStrIds, [&f](int32_t& id) { f.GlobalStringId({}, id); });
  f.Array<uint16_t>("bones", bonesID, [&f](LinkId& link) { f.Link<uint16_t>({}, link); });
}

void RGUIChangeSkin::RegisterFinder() {
  // Goes from the scene object to its entity node and on to the component; an object without a
  // node answers null.
  ChangeSkinBones::AddFinder([](SceneObject& object) -> ISkinChanger* {
    RGUINode* node = RGUINodeTree::GetNodeInGo(&object);
    return node ? node->GetCom<RGUIChangeSkin>(ComType::ChangeSkin) : nullptr;
  });
}

void RGUIChangeSkin::ReadInPool(int index) {
  const auto& item = Record<ChangeSkinItem>(index);
  exposedTransformStrIds_ = item.exposedTransformStrIds;
  bonesID_ = item.bonesID;
}

void RGUIChangeSkin::OnLinkInNodeTree() {
  // The array is borrowed from BoneArrays and has to be given back, which OnDestroyInNodeTree and
  // Release do. Each slot is written, with null for a link that does not resolve, so that a bone's
  // number stays its index.
  allBones_ = BoneArrays::Get(bonesID_.size());
  for (size_t i = 0; i < bonesID_.size(); ++i) {
    const RGUINode* bone = Linked(bonesID_[i]);
    (*allBones_)[i] = bone ? bone->transform.Get() : nullptr;
  }
}

void RGUIChangeSkin::OnEnableInNodeTree() {
  if (ChangeSkinBone* bone = GetSkinBone()) bone->OnEnable();
  RGUIRunners::AddUpdate(this);
}

void RGUIChangeSkin::OnUpdate() {
  if (ChangeSkinBone* bone = GetSkinBone()) bone->Update();
}

void RGUIChangeSkin::OnDisableInNodeTree() {
  // The reverse of enabling: updates stop first, then the record is disabled.
  RGUIRunners::RemoveUpdate(this);
  if (ChangeSkinBone* bone = GetSkinBone()) bone->OnDisable();
}

void RGUIChangeSkin::OnDestroyInNodeTree() {
  // The record is ended and the materials are resumed while the bone array is still held; the
  // array goes back last.
  if (ChangeSkinBone* bone = GetSkinBone()) bone->OnDestroy();
  ResumeSkinMaterials();
  BoneArrays::Release(std::move(allBones_));
}

void RGUIChangeSkin::Release() {
  // Covers a component that is released without having gone through OnDestroyInNodeTree.
  BoneArrays::Release(std::move(allBones_));
  ResetSkinChange();
  exposedTransformStrIds_ = {};
  bonesID_ = {};
}

void RGUIChangeSkin::TryUseBoneOptimize() {
  SceneObject* actor = GetGameObject();
  // Does nothing when a record already exists, so repeated calls are harmless, or when there are
  // no exposed names or no scene object to fold.
  if (GetSkinBone() || exposedTransformStrIds_.empty() || !actor) return;
  std::vector<std::string> names;
  names.reserve(exposedTransformStrIds_.size());
  for (int32_t id : exposedTransformStrIds_) names.emplace_back(StringPool::GetString(id));
  MakeSkinBone(*actor, std::move(names));
}

void RGUIChangeSkin::ChangeBody(RGUIActorRender* newPartAR, int resId) { ChangePart(SkinType::Body, newPartAR, resId); }
void RGUIChangeSkin::ChangeFace(RGUIActorRender* newPartAR, int resId) { ChangePart(SkinType::Face, newPartAR, resId); }
void RGUIChangeSkin::ChangeHair(RGUIActorRender* newPartAR, int resId) { ChangePart(SkinType::Hair, newPartAR, resId); }

void RGUIChangeSkin::Change(SkinnedMeshRenderer* oldRenderer, RGUIActorRender* newPartAR, SkinType skinType) {
  // The base class must be named here; an unqualified call would pick this same method and recurse
  // without end.
  SkinChangeCore::Change(oldRenderer, newPartAR, skinType);
}

ActorRenderCore* RGUIChangeSkin::OwnActorRender() const { return GetCom<RGUIActorRender>(ComType::ActorRender); }

ActorRenderCore* RGUIChangeSkin::PartOf(Object* part) const { return Engine::Cast<RGUIActorRender>(part); }

void RGUIChangeSkin::ChangeMaterialAttach(ActorRenderCore& newPartAR, SkinType skinType) {
  auto* own = GetCom<RGUIActorRender>(ComType::ActorRender);
  RGUIMeshAttach* meshes = nullptr;
  RGUIMaterialAttach* materials = nullptr;
  if (own) own->GetAttach(meshes, materials);
  // Without a material attachment on the actor itself there is nowhere to keep the part's
  // materials, so nothing is swapped.
  if (!materials) return;
  // The skin type serves as the key of the entry. The old part's entry is removed before the new
  // part is looked at, so a new body without attached materials does not leave those of the old
  // body behind.
  materials->RemoveAttachItem(static_cast<int32_t>(skinType));
  RGUIMaterialAttach* partMaterials = nullptr;
  static_cast<RGUIActorRender&>(newPartAR).GetAttach(meshes, partMaterials);
  if (partMaterials) materials->AddAttachItem(static_cast<int32_t>(skinType), partMaterials->GetClonedMaterials());
}

bool RGUIChangeSkin::HasMeshAttach(ActorRenderCore& part) const {
  RGUIMeshAttach* meshes = nullptr;
  RGUIMaterialAttach* materials = nullptr;
  // GetAttach fills both pointers, but only the mesh one counts here. The cast is unchecked, so
  // the part must be an RGUIActorRender, as in the other methods that take an ActorRenderCore.
  static_cast<RGUIActorRender&>(part).GetAttach(meshes, materials);
  return meshes != nullptr;
}

size_t RGUIChangeSkin::BoneCount(ActorRenderCore& part, SkinType /*skinType*/) {
  return static_cast<RGUIActorRender&>(part).BonesID().size();
}

void RGUIChangeSkin::FillBones(ActorRenderCore& part, SkinType /*skinType*/, BoneArrays::Array& bones) {
  auto& partAR = static_cast<RGUIActorRender&>(part);
  const std::span<const uint16_t> partBones = partAR.BonesID();
  // Without a linked array the count is 0, so each bone number is reported as missing and no null
  // array is read.
  const size_t allCount = allBones_ ? allBones_->size() : 0;
  for (size_t i = 0; i < partBones.size() && i < bones.size(); ++i) {
    // The part's numbers index the actor's bones. With four actor bones and part numbers {0, 5},
    // slot 0 gets bone 0, while 5 is logged and slot 1 keeps what the caller put there.
    if (partBones[i] >= allCount) {
      Log::Error("[RGUIChangeSkin] BigBug 获取不存在的骨骼点 {} newPartAR:{} boneID:{} ", Name(), NameOf(partAR),
                 partBones[i]);
      continue;
    }
    bones[i] = (*allBones_)[partBones[i]];
  }
}

void RGUIChangeSkin::GetInspectorInfo(InspectorRows& rows) const {
  rows.Label("exposedTransformStrIds:");
  for (int32_t id : exposedTransformStrIds_) rows.Int(id);
  rows.Indent(1);
  rows.Label("allBones:");
  if (allBones_) {
    // Bounded by both sizes, so neither the id list nor the borrowed array is read past its end.
    for (size_t i = 0; i < bonesID_.size() && i < allBones_->size(); ++i) rows.Object("i", (*allBones_)[i].Get());
  }
  rows.Indent(-1);
}

}  // namespace Quorvel
