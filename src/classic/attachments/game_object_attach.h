#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/objects/behaviour.h"
#include "scene_components/attachments/game_object_attach_core.h"

namespace Quorvel {

using Engine::Behaviour;
using Engine::Fields;
using Engine::SkinnedMeshRenderer;

/// An anchor of a classic model that shows an object (as a rule an effect) at its transform while it is enabled, made
/// `delayTime` seconds after each enable. A wait once begun is not called off: a load step that comes due while the
/// anchor is disabled does nothing, and two enables within the delay both load, the second replacing the first's
/// object. The algorithm is GameObjectAttachCore's, the same as the entity anchor's.
class GameObjectAttach final : public Behaviour, public GameObjectAttachCore {
  ENGINE_OBJECT(GameObjectAttach, Behaviour);

 public:
  /// In asset-bundle mode the stored string ids are read first, once; a name written before stays.
  const std::string& BundleName() override;
  const std::string& AssetName() override;
  void SetBundleName(std::string_view name) {
    ReadIds();
    bundleName = name;
  }
  void SetAssetName(std::string_view name) {
    ReadIds();
    assetName = name;
  }
  /// The effect on the object, if any, takes the quality level of the last scene optimisation.
  void OnLoadComplete(SceneObject* object);

  void Describe(Fields& f) override;

  // Stored with the template.
  int32_t bundleNameStrId = 0;
  int32_t assetNameStrId = 0;

  std::string bundleName;
  std::string assetName;

 protected:
  void SetNames(std::string_view bundle, std::string_view asset) override;
  Transform* AttachParent() const override { return &GetTransform(); }
  void ScheduleLoad(float delay) override;

 private:
  // Each also tells the scripts, through the event dispatcher when there is one.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ReadIds();

  bool isDataReaded_ = false;
};

/// Binds the skinned meshes of an attached model (a weapon, a cut-scene prop) to a character's bones by name.
class AttachSkin final : public Behaviour {
  ENGINE_OBJECT(AttachSkin, Behaviour);

 public:
  void AttachMesh(SceneObject* object);
  /// Gives the object's meshes back the bones that its AttachSkinObject recorded.
  void ClearMeshes(SceneObject* object);
  void SetRootBone(Transform* bone);
  void ResetRootBone() { SetRootBone(rootBone.Get()); }
  /// Builds the bone map again from the root bone.
  void ResetBoneDict();
  SceneObject* AttachPrefab() const { return attachPrefab.Get(); }
  Transform* AttachRootBone() const { return attachRootBone.Get(); }
  Transform* FindBone(std::string_view name) const;

  void Describe(Fields& f) override;

  // Stored with the template.
  Ref<Transform> rootBone;
  Ref<SceneObject> attachPrefab;
  Ref<Transform> headBone;
  bool isCG = false;
  Ref<Transform> attachRootBone;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { DestroyWeapon(); }
  void OnDestroy() override { DestroyWeapon(); }
  void DestroyWeapon();
  void AttachObj(SceneObject& object);
  void Attach(SkinnedMeshRenderer& renderer);

  std::unordered_map<std::string, Ref<Transform>> boneDict_;
  Ref<SceneObject> weapon_;
  Ref<SceneObject> attachObj_;
};

/// Remembers the first bone binding of a model's skinned meshes, so that it can come back after AttachSkin.
class AttachSkinObject final : public Behaviour {
  ENGINE_OBJECT(AttachSkinObject, Behaviour);

 public:
  struct Bone {
    Ref<SkinnedMeshRenderer> mesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
  };

  void ResetBone();
  std::vector<Bone> boneList;

 private:
  void OnCreate() override;
};

/// Keeps its object turned toward a target after every update.
class LookTarget final : public Behaviour {
  ENGINE_OBJECT(LookTarget, Behaviour);

 public:
  void Describe(Fields& f) override;
  Ref<Transform> target;

 private:
  void OnLateUpdate() override;
};

/// The layer of walkable ground, by name, and its mask; looked up once.
struct LayerDefine {
  static int Walkable();
};
struct LayerMask {
  static int Walkable() { return 1 << LayerDefine::Walkable(); }
};

}  // namespace Quorvel
