/*
 * Declares the two clip-list animation components of entity nodes and the records they read. One
 * plays through a clip held directly; the other keeps a copy of its entries and hands the linked
 * result to a ClipListLoading.
 */
#pragma once

#include "entity/components/rgui_com.h"
#include "platform/animation/animation.h"
#include "pools/animation/clip_list_loading.h"

namespace Quorvel {

struct RGUIAnimationItem {
  AssetNames clip;
  bool playAutomatically = true;
  // 0 or 1; Describe fails the record on a higher value.
  uint8_t cullingType = 0;

  void Describe(RecordFields& f);
};

/// Mirrors the clip-list animation of its object, with the one clip that the record names, loaded at once.
class RGUIAnimation final : public RGUICom {
  ENGINE_OBJECT(RGUIAnimation, RGUICom);

 public:
  Component* GetComponent() const override { return animation.Get(); }
  // Looks the component up again only if one was taken before, so a mirror that was released or
  // never read stays empty.
  void RetakeComponent() override {
    if (animation.IsSet()) animation = GetGameObject()->GetComponent<Animation>();
  }
  void Release() override;
  void NoneReadInPool() override;
  void ReadInPool(int index) override;

  Ref<Animation> animation;
  // When set, it stands for one hold on the asset pools, which Release gives back.
  Ref<AnimationClip> animationClip;
};

struct RGUIAnimationAttachClip {
  int32_t guidStrId = 0;
  int32_t nameStrId = 0;
};

// Names its targets by link id only; they become components in OnLinkInNodeTree.
struct RGUIAnimationAttachEntry {
  LinkId animationLinkId = kNoLink;
  int32_t defaultNameId = 0;
  std::vector<RGUIAnimationAttachClip> clips;
  std::vector<LinkId> renderers;
};

struct RGUIAnimationAttachItem {
  std::vector<RGUIAnimationAttachEntry> animations;

  void Describe(RecordFields& f);
};

/// The entity twin of AnimationAttach: the animations and renderers are linked nodes.
class RGUIAnimationAttach final : public RGUICom {
  ENGINE_OBJECT(RGUIAnimationAttach, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override { animationDatas_ = Record<RGUIAnimationAttachItem>(index).animations; }
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { loading.Destroy(); }
  void OnUpdate() override { loading.Update(); }
  const std::vector<ClipListAnimation>& GetInspectorInfo() const { return loading.animations; }
  void GetInspectorInfo(InspectorRows& rows) const override;

  ClipListLoading loading;

 private:
  // A copy of the record's entries, needed from the read until linking, and emptied by Release.
  std::vector<RGUIAnimationAttachEntry> animationDatas_;
};

void RegisterAnimationKinds();

}  // namespace Quorvel
