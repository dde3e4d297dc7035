#pragma once

#include <span>

#include "entity/components/rgui_com.h"
#include "scene_components/actors/dress/skin_change.h"

namespace Quorvel {

class RGUIActorRender;

struct ChangeSkinItem {
  static constexpr std::string_view kPoolName = "RGUIChangeSkinComDataPool";

  /// Global string ids of the bones that stay exposed when the hierarchy is folded.
  std::vector<int32_t> exposedTransformStrIds;
  /// The skeleton's bone nodes; the place in this list is the index that parts' bone lists give.
  std::vector<LinkId> bonesID;

  void Describe(RecordFields& f);
  /// The classic layer puts its own component in packed classic templates; it finds bones by name.
  static inline void (*toClassic)(const ChangeSkinItem& item, ClassicNode& node) = nullptr;
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
};

/// Dresses an entity character: its body, face and hair renderers take new parts that arrive as entities of their own,
/// bound by bone index to the character's skeleton. The algorithm is SkinChangeCore's.
class RGUIChangeSkin final : public RGUICom, public SkinChangeCore {
  ENGINE_OBJECT(RGUIChangeSkin, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  /// Folds the bones from now on, when the record names exposed ones.
  void TryUseBoneOptimize();
  void ChangeBody(RGUIActorRender* newPartAR, int resId);
  void ChangeFace(RGUIActorRender* newPartAR, int resId);
  void ChangeHair(RGUIActorRender* newPartAR, int resId);
  /// The skin type is not used.
  void Change(SkinnedMeshRenderer* oldRenderer, RGUIActorRender* newPartAR, SkinType skinType);
  static void ClearBoneArray() { BoneArrays::Clear(); }

  std::span<const int32_t> ExposedTransformStrIds() const { return exposedTransformStrIds_; }
  /// The skeleton's bones by index; empty before the link.
  const BoneArrays::Array* AllBones() const { return allBones_.get(); }

  Object& SkinChangerObject() override { return *this; }
  /// Lets the object pool's requester find this component on the objects that it makes.
  static void RegisterFinder();

 protected:
  SceneObject* SkinActor() const override { return GetGameObject(); }
  ActorRenderCore* OwnActorRender() const override;
  ActorRenderCore* PartOf(Object* part) const override;
  void ChangeMaterialAttach(ActorRenderCore& newPartAR, SkinType skinType) override;
  bool HasMeshAttach(ActorRenderCore& part) const override;
  void FillBones(ActorRenderCore& part, SkinType skinType, BoneArrays::Array& bones) override;
  size_t BoneCount(ActorRenderCore& part, SkinType skinType) override;

 private:
  std::span<const int32_t> exposedTransformStrIds_;
  std::span<const LinkId> bonesID_;
  std::unique_ptr<BoneArrays::Array> allBones_;
};

}  // namespace Quorvel
