/*
 * Fits the classic actor into the dressing algorithm of SkinChangeCore, which calls back here for
 * whatever depends on ActorRender: the actor's own render, a part's materials and the part's
 * bones. Bones are matched by name, so a part's list is looked up in the bone map of this actor's
 * root. Folding is optional and lives in a separate ChangeSkinBone; the engine callbacks pass
 * through to it only when one exists.
 */
#include "classic/actors/change_skin.h"

#include "classic/actors/actor_render.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/fields/fields.h"
#include "pools/materials/material_attach.h"

namespace Quorvel {

void ChangeSkin::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("exposedTransformStrIds", exposedTransformStrIds);
}

void ChangeSkin::RegisterFinder() {
  ChangeSkinBones::AddFinder([](SceneObject& object) -> ISkinChanger* { return object.GetComponent<ChangeSkin>(); });
}

void ChangeSkin::TryUseBoneOptimize() {
  // A second call does nothing once there is a bone record, and a template without exposed ids is
  // never folded.
  if (GetSkinBone() || exposedTransformStrIds.empty()) return;
  std::vector<std::string> names;
  names.reserve(exposedTransformStrIds.size());
  for (int32_t id : exposedTransformStrIds) names.emplace_back(StringPool::GetString(id));
  MakeSkinBone(GetObject(), std::move(names));
}

void ChangeSkin::ChangeBody(ActorRender* newPartAR, int resId) { ChangePart(SkinType::Body, newPartAR, resId); }
void ChangeSkin::ChangeFace(ActorRender* newPartAR, int resId) { ChangePart(SkinType::Face, newPartAR, resId); }
void ChangeSkin::ChangeHair(ActorRender* newPartAR, int resId) { ChangePart(SkinType::Hair, newPartAR, resId); }

void ChangeSkin::Change(SkinnedMeshRenderer* oldRenderer, ActorRender* newPartAR, SkinType skinType) {
  SkinChangeCore::Change(oldRenderer, newPartAR, skinType);
}

void ChangeSkin::OnEnable() {
  if (ChangeSkinBone* bone = GetSkinBone()) bone->OnEnable();
}

void ChangeSkin::OnUpdate() {
  if (ChangeSkinBone* bone = GetSkinBone()) bone->Update();
}

void ChangeSkin::OnDisable() {
  if (ChangeSkinBone* bone = GetSkinBone()) bone->OnDisable();
}

void ChangeSkin::OnDestroy() {
  if (ChangeSkinBone* bone = GetSkinBone()) bone->OnDestroy();
  ResumeSkinMaterials();
  ResetSkinChange();
}

ActorRenderCore* ChangeSkin::OwnActorRender() const { return GetObject().GetComponent<ActorRender>(); }

ActorRenderCore* ChangeSkin::PartOf(Object* part) const { return Engine::Cast<ActorRender>(part); }

void ChangeSkin::ChangeMaterialAttach(ActorRenderCore& newPartAR, SkinType skinType) {
  auto* own = GetObject().GetComponent<ActorRender>();
  MaterialAttach* materials = own ? own->materialAttach.Get() : nullptr;
  if (!materials) return;
  // The old entry goes first, whatever the new part has, so a part without a MaterialAttach does
  // not leave the previous part's materials under this skin type.
  materials->RemoveAttachItem(static_cast<int32_t>(skinType));
  if (MaterialAttach* partMaterials = static_cast<ActorRender&>(newPartAR).materialAttach.Get()) {
    materials->AddAttachItem(static_cast<int32_t>(skinType), partMaterials->materials);
  }
}

bool ChangeSkin::HasMeshAttach(ActorRenderCore& part) const {
  return static_cast<bool>(static_cast<ActorRender&>(part).meshAttach);
}

const std::vector<std::string>& ChangeSkin::PartBones(ActorRenderCore& part, SkinType skinType) {
  auto& partAR = static_cast<ActorRender&>(part);
  // The lambda yields an empty list for an object without an ActorRender, so callers then see a
  // bone count of 0.
  return BoneMaps::PartBoneNames(
      skinType, partAR.Name(),
      [](const SceneObject& object) {
        auto* render = object.GetComponent<ActorRender>();
        return render ? render->TryGetBonesNameList() : std::vector<std::string>{};
      },
      partAR.GetObject());
}

size_t ChangeSkin::BoneCount(ActorRenderCore& part, SkinType skinType) { return PartBones(part, skinType).size(); }

void ChangeSkin::FillBones(ActorRenderCore& part, SkinType skinType, BoneArrays::Array& bones) {
  const std::vector<std::string>& names = PartBones(part, skinType);
  Transform& root = GetTransform();
  const BoneMaps::Map& boneDic = BoneMaps::Of(root);
  // Both lengths bound the loop: with 3 names and 2 slots only slots 0 and 1 are visited. A name
  // missing from the map leaves its slot as it was, so the array's order still follows the part's
  // name list.
  for (size_t i = 0; i < names.size() && i < bones.size(); ++i) {
    if (auto found = boneDic.find(names[i]); found != boneDic.end()) bones[i] = root.Find(found->second);
  }
}

}  // namespace Quorvel
