/*
 * Loads objects at a model's anchors and binds attached meshes to a character's skeleton. An
 * anchor takes its names from the string pool and loads through a scheduled step. AttachSkin maps
 * bone names to transforms when created and swaps each mesh's bones for those of the same name.
 * AttachSkinObject records the bones a mesh has when it is created, so it must exist before the
 * mesh is attached if ClearMeshes is to bring them back.
 */
#include "classic/attachments/game_object_attach.h"

#include "scene_components/cameras/followers/attach_transform.h"

#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_scheduler.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/layers.h"
#include "platform/objects/log.h"
#include "render/modules/srp_effect.h"
#include "scenes/effects/effect_order_group.h"
#include "velmora/core/event_dispatcher.h"

namespace Quorvel {

// Only the ids are described; the name strings are filled by ReadIds or the setters.
void GameObjectAttach::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("bundleNameStrId", bundleNameStrId);
  f.Field("assetNameStrId", assetNameStrId);
  f.Field("delayTime", delayTime);
  f.Field("hideInWx", hideInWx);
}

// Outside asset-bundle mode the flag stays unset, so a later call tries again. Both ids must be
// above zero, or neither name is touched.
void GameObjectAttach::ReadIds() {
  if (isDataReaded_ || !SystemInfos::GetIsAssetBundle()) return;
  isDataReaded_ = true;
  if (bundleNameStrId > 0 && assetNameStrId > 0) {
    bundleName = StringPool::GetString(bundleNameStrId);
    assetName = StringPool::GetString(assetNameStrId);
  }
}

const std::string& GameObjectAttach::BundleName() {
  ReadIds();
  return bundleName;
}

const std::string& GameObjectAttach::AssetName() {
  ReadIds();
  return assetName;
}

void GameObjectAttach::SetNames(std::string_view bundle, std::string_view asset) {
  // Read first, or the next getter in asset-bundle mode could overwrite the new names with the
  // stored ones.
  ReadIds();
  bundleName = bundle;
  assetName = asset;
}

void GameObjectAttach::OnEnable() {
  OnAttachEnable();
  if (auto* dispatcher = Velmora::EventDispatcher::Instance()) dispatcher->OnGameObjAttachEnable(*this);
}

void GameObjectAttach::OnDisable() {
  OnAttachDisable();
  if (auto* dispatcher = Velmora::EventDispatcher::Instance()) dispatcher->OnGameObjAttachDisable(*this);
}

void GameObjectAttach::OnDestroy() {
  ReleaseGo(false);
  if (auto* dispatcher = Velmora::EventDispatcher::Instance()) dispatcher->OnGameObjAttachDestroyed(*this);
}

// The wait may outlast the anchor, so the task holds a Ref and does nothing once the anchor is
// gone.
void GameObjectAttach::ScheduleLoad(float delay) {
  SRPScheduler::Instance().Delay(
      [self = Ref<GameObjectAttach>(this)] {
        if (self) self->LoadStep(nullptr);
      },
      delay);
}

void GameObjectAttach::OnLoadComplete(SceneObject* object) {
  if (!object) return;
  if (auto* effect = object->GetComponent<SRPEffect>())
    effect->SetOverrideQualityLevel(GetEffectOverrideQualityLevel());
}

void AttachSkin::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("rootBone", rootBone);
  f.Field("attachPrefab", attachPrefab);
  f.Field("headBone", headBone);
  f.Field("isCG", isCG);
  f.Field("attachRootBone", attachRootBone);
}

// The root must be settled first, as the map is built from it.
void AttachSkin::OnCreate() {
  if (!rootBone) rootBone = &GetTransform();
  ResetBoneDict();
}

void AttachSkin::ResetBoneDict() {
  boneDict_.clear();
  Transform* root = rootBone.Get();
  if (!root) return;
  // Depth first; a name met again is skipped with all below it.
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* bone = stack.back();
    stack.pop_back();
    if (!boneDict_.try_emplace(bone->GetObject().Name(), bone).second) continue;
    // Pushed from last to first, so the first sibling is popped first: children A and B are
    // visited as A, all below A, then B. Of two bones with one name, the earlier in this order is
    // kept.
    for (Transform* child = bone->LastChild(); child; child = child->PreviousSibling()) stack.push_back(child);
  }
}

Transform* AttachSkin::FindBone(std::string_view name) const {
  const auto found = boneDict_.find(std::string(name));
  return found == boneDict_.end() ? nullptr : found->second.Get();
}

// Only a cut-scene skin makes its own object from the prefab. OnDisable destroys it, so the next
// enable makes a new one.
void AttachSkin::OnEnable() {
  if (!isCG) return;
  if (!weapon_ && attachPrefab) weapon_ = Engine::Instantiate(*attachPrefab);
  attachObj_ = weapon_;
  if (SceneObject* object = attachObj_.Get()) AttachObj(*object);
}

// Destroys only the instance made in OnEnable, not an object passed to AttachMesh.
void AttachSkin::DestroyWeapon() {
  if (weapon_) Engine::Destroy(weapon_);
  weapon_ = nullptr;
}

void AttachSkin::AttachMesh(SceneObject* object) {
  attachObj_ = object;
  if (object) AttachObj(*object);
}

// Meshes are bound first; then each anchor inside the object is made to follow the character's
// bone that bears its parent's name.
void AttachSkin::AttachObj(SceneObject& object) {
  for (SkinnedMeshRenderer* renderer : object.GetComponentsInChildren<SkinnedMeshRenderer>()) Attach(*renderer);
  for (GameObjectAttach* anchor : object.GetComponentsInChildren<GameObjectAttach>()) {
    const Transform* parent = anchor->GetTransform().Parent();
    // One branch is a temporary, so the reference holds a copy that lasts for this pass of the
    // loop.
    const std::string& parentName = parent ? parent->GetObject().Name() : std::string();
    Transform* bone = FindBone(parentName);
    // Ends the whole method, so the anchors after this one are given no target.
    if (!bone) return Log::Error("Error bone name: {}", parentName);
    anchor->GetObject().GetOrAddComponent<AttachTransform>()->SetTarget(bone);
  }
}

void AttachSkin::Attach(SkinnedMeshRenderer& renderer) {
  const auto old = renderer.Bones();
  // Skin weights refer to bones by index, so a bone not found leaves a null in its slot instead of
  // moving the later ones up.
  std::vector<Transform*> bones(old.size(), nullptr);
  for (size_t i = 0; i < old.size(); ++i) {
    const Transform* bone = old[i].Get();
    if (!bone) {
      Log::Warning("The skinned mesh missing a bone at index: {}", i);
      continue;
    }
    if (Transform* found = FindBone(bone->GetObject().Name())) {
      bones[i] = found;
    } else {
      Log::Error("Can not find the bone: {}", bone->GetObject().Name());
    }
  }
  renderer.SetBones(bones);
  // In a cut scene `attachRootBone` comes first if set; otherwise `headBone`, then `rootBone`.
  renderer.rootBone = isCG && attachRootBone ? attachRootBone : headBone ? headBone : rootBone;
}

void AttachSkin::ClearMeshes(SceneObject* object) {
  if (auto* recorded = object ? object->GetComponent<AttachSkinObject>() : nullptr) recorded->ResetBone();
}

// Acts on the object attached last, and does nothing before there is one.
void AttachSkin::SetRootBone(Transform* bone) {
  SceneObject* object = attachObj_.Get();
  if (!object) return;
  for (SkinnedMeshRenderer* renderer : object->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    renderer->rootBone = bone;
  }
}

void AttachSkinObject::OnCreate() {
  // A list already filled is kept as the record.
  if (!boneList.empty()) return;
  for (SkinnedMeshRenderer* renderer : GetObject().GetComponentsInChildren<SkinnedMeshRenderer>()) {
    const auto bones = renderer->Bones();
    boneList.push_back({renderer, {bones.begin(), bones.end()}, renderer->rootBone});
  }
}

void AttachSkinObject::ResetBone() {
  std::vector<Transform*> bones;
  for (const Bone& recorded : boneList) {
    SkinnedMeshRenderer* mesh = recorded.mesh.Get();
    if (!mesh) continue;
    bones.clear();
    // A lost bone goes in as null, which keeps the others at their recorded indices.
    for (const Ref<Transform>& bone : recorded.bones) bones.push_back(bone.Get());
    mesh->SetBones(bones);
    mesh->rootBone = recorded.rootBone;
  }
}

void LookTarget::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("target", target);
}

// Runs late so that the target's movement in this frame's updates is already counted.
void LookTarget::OnLateUpdate() {
  if (const Transform* to = target.Get()) GetTransform().LookAt(to->Position());
}

int LayerDefine::Walkable() {
  // The first call fixes the number, so the layer names must be set up before it.
  static const int layer = Engine::Layers::NameToLayer("Walkable");
  return layer;
}

}  // namespace Quorvel
