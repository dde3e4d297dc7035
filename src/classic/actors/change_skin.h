#pragma once

#include "platform/objects/behaviour.h"
#include "scene_components/actors/dress/skin_change.h"

namespace Quorvel {

class ActorRender;

/// Dresses a classic actor: its body, face and hair renderers take parts from separately loaded part models, bound
/// by bone name to the actor's own skeleton, so that the part model can go afterwards. The algorithm is
/// SkinChangeCore's, the same as the entity twin's.
class ChangeSkin final : public Engine::Behaviour, public SkinChangeCore {
  ENGINE_OBJECT(ChangeSkin, Behaviour);

 public:
  /// Folds the bones from now on, when the template names exposed ones.
  void TryUseBoneOptimize();
  void ChangeBody(ActorRender* newPartAR, int resId);
  void ChangeFace(ActorRender* newPartAR, int resId);
  void ChangeHair(ActorRender* newPartAR, int resId);
  /// The skin type chooses the part's bone name list.
  void Change(SkinnedMeshRenderer* oldRenderer, ActorRender* newPartAR, SkinType skinType);
  static void ClearBoneArray() { BoneArrays::Clear(); }
  /// Forgets the bone maps of every model.
  static void ClearCacheDic() { BoneMaps::ClearCacheDic(); }

  void Describe(Engine::Fields& f) override;
  Object& SkinChangerObject() override { return *this; }
  static void RegisterFinder();

  /// Stored with the template: string ids of the names of the bones that stay exposed when folded.
  std::vector<int32_t> exposedTransformStrIds;

 protected:
  SceneObject* SkinActor() const override { return &GetObject(); }
  ActorRenderCore* OwnActorRender() const override;
  ActorRenderCore* PartOf(Object* part) const override;
  void ChangeMaterialAttach(ActorRenderCore& newPartAR, SkinType skinType) override;
  bool HasMeshAttach(ActorRenderCore& part) const override;
  void FillBones(ActorRenderCore& part, SkinType skinType, BoneArrays::Array& bones) override;
  size_t BoneCount(ActorRenderCore& part, SkinType skinType) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnDestroy() override;

  const std::vector<std::string>& PartBones(ActorRenderCore& part, SkinType skinType);
};

}  // namespace Quorvel
