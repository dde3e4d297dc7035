#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pools/skins/change_skin_bones.h"
#include "pools/skins/skin_parts.h"
#include "render/actors/actor_render_core.h"

namespace Quorvel {

/// How a character puts on a new body, face or hair, whichever runtime built it: its own renderer of that part is
/// bound to its skeleton in the new part's bone order, takes the part's mesh (through its mesh attachment while
/// streaming) and materials (through its actor render and material attachment), and the bone folding is undone
/// around the change. The shells say how bones are found (by index in the entity runtime, by name in the classic one)
/// and how material attachments take a part's materials. Main thread only.
class SkinChangeCore : public ISkinChanger {
 public:
  /// The material qualities of the actor render.
  static constexpr int MATERIAL_QUALITY_PBR = ActorRenderCore::MATERIAL_QUALITY_PBR;
  static constexpr int MATERIAL_QUALITY_UI = ActorRenderCore::MATERIAL_QUALITY_UI;
  static constexpr int MATERIAL_QUALITY_HIGH = ActorRenderCore::MATERIAL_QUALITY_HIGH;
  static constexpr int MATERIAL_QUALITY_LOW = ActorRenderCore::MATERIAL_QUALITY_LOW;

  bool IsBoneBeOptimized() const { return skinBone_ && skinBone_->IsBoneBeOptimized(); }
  /// 0 without folding.
  int GetSkinBoneResId(SkinType skinType) const { return skinBone_ ? skinBone_->GetSkinResId(skinType) : 0; }

  /// Nothing for the id that the part has (0 without folding) or without a new part. Without a renderer of that
  /// part only the folding's bookkeeping happens.
  void ChangePart(SkinType skinType, ActorRenderCore* newPartAR, int resId);
  void ChangeBody(ActorRenderCore* newPartAR, int resId) { ChangePart(SkinType::Body, newPartAR, resId); }
  void ChangeFace(ActorRenderCore* newPartAR, int resId) { ChangePart(SkinType::Face, newPartAR, resId); }
  void ChangeHair(ActorRenderCore* newPartAR, int resId) { ChangePart(SkinType::Hair, newPartAR, resId); }
  /// Rebinds one renderer to the new part: its own materials back, bones, mesh, then the part's materials.
  void Change(SkinnedMeshRenderer* oldRenderer, ActorRenderCore* newPartAR, SkinType skinType);

  /// The character's renderer of each part, found on first use.
  const SkinRenderers& SkinDic();

  // ISkinChanger.
  void ChangeSkinPart(SkinType skinType, Object* newPart, int resId) override;
  ChangeSkinBone* GetSkinBone() const override { return skinBone_.get(); }

 protected:
  SkinChangeCore() = default;
  ~SkinChangeCore() = default;

  /// The folding record, made once when the names are not empty.
  void MakeSkinBone(SceneObject& actor, std::vector<std::string> exposedTransforms);
  /// Every mapped renderer gets its own materials back.
  void ResumeSkinMaterials();
  /// For a pooled component: the renderer map and the folding record go.
  void ResetSkinChange();

  // What differs between the runtimes.
  virtual SceneObject* SkinActor() const = 0;
  virtual ActorRenderCore* OwnActorRender() const = 0;
  /// The actor render of the shell's kind that `part` is, or null.
  virtual ActorRenderCore* PartOf(Object* part) const = 0;
  /// The character's material attachment drops the group of the part's type and takes the part's materials.
  virtual void ChangeMaterialAttach(ActorRenderCore& newPartAR, SkinType skinType) = 0;
  /// Whether the part streams its mesh.
  virtual bool HasMeshAttach(ActorRenderCore& part) const = 0;
  /// Fills the bone array in the part's bone order; entries past the part's bones stay empty.
  virtual void FillBones(ActorRenderCore& part, SkinType skinType, BoneArrays::Array& bones) = 0;
  /// The length the bone array must have for this part.
  virtual size_t BoneCount(ActorRenderCore& part, SkinType skinType) = 0;
  /// The name of an actor render's object, for the logs.
  static std::string_view NameOf(const ActorRenderCore& actorRender);

 private:
  void ChangeMeshAttach(SkinnedMeshRenderer& oldRenderer, ActorRenderCore& newPartAR);

  std::unique_ptr<ChangeSkinBone> skinBone_;
  SkinRenderers skinDic_;
  bool isSkinDicBuilt_ = false;
};

}  // namespace Quorvel
