/*
 * Drives clip-list animations on entity nodes in two ways. RGUIAnimation puts one clip from its
 * record straight onto the object's Animation and holds it until Release. RGUIAnimationAttach
 * copies its entries when read, turns their link ids into components at link time, and leaves
 * loading and playing to its ClipListLoading. That work starts on enable and goes on through
 * updates until disable.
 */
#include "scene_components/mirrors/rgui_animation.h"

#include "entity/components/inspector_rows.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

void RGUIAnimationItem::Describe(RecordFields& f) {
  f.Asset("clip", clip);
  f.Field("playAutomatically", playAutomatically);
  f.Field("cullingType", cullingType);
  // The field is a byte that ReadInPool casts to the enum unchecked, so this test is what limits
  // it to 0 and 1.
  if (cullingType > 1) f.Fail("an animation's culling type is out of range");
}

// The clip is taken off the animation before its hold goes back to the pools, so the component no
// longer refers to it by then. The hold is returned even if the animation itself is gone, and
// clearing both references makes a second call do nothing.
void RGUIAnimation::Release() {
  if (Animation* target = animation.Get()) {
    target->Stop();
    if (animationClip) target->RemoveClip(animationClip.Get());
    target->clip = nullptr;
  }
  if (animationClip) AssetLoadPools::ReleaseInObj(animationClip.Get());
  animationClip = nullptr;
  animation = nullptr;
}

// Puts a pooled animation back to plain settings, so that nothing from an earlier use of the
// object carries over.
void RGUIAnimation::NoneReadInPool() {
  animation = GetGameObject()->GetComponent<Animation>();
  if (!animation) return;
  animation->SetEnabled(true);
  animation->clip = nullptr;
  animation->playAutomatically = true;
  animation->cullingType = AnimationCullingType::AlwaysAnimate;
}

void RGUIAnimation::ReadInPool(int index) {
  const RGUIAnimationItem& item = Record<RGUIAnimationItem>(index);
  animation = GetGameObject()->GetComponent<Animation>();
  if (!animation) return;
  animation->SetEnabled(IsEnabled());
  // Both names are needed to find the asset; with either one empty the animation gets no clip, but
  // its two play settings are still applied below.
  if (!item.clip.bundle.empty() && !item.clip.asset.empty()) {
    Object* asset = AssetLoadPools::TryGetAsset(item.clip.bundle, item.clip.asset, AnimationClip::kType);
    if (auto* clip = Cast<AnimationClip>(asset)) {
      // Remembering the clip marks the hold that Release must give back; it is set only once the
      // cast has succeeded.
      animationClip = clip;
      animation->AddClip(clip, clip->Name());
      animation->clip = clip;
    } else if (asset) {
      AssetLoadPools::ReleaseInObj(asset);  // Not a clip: the hold is given back at once.
    }
  }
  animation->playAutomatically = item.playAutomatically;
  animation->cullingType = static_cast<AnimationCullingType>(item.cullingType);
}

void RGUIAnimationAttachItem::Describe(RecordFields& f) {
  f.Array<uint8_t>("animations", animations, [&f](RGUIAnimationAttachEntry& entry) {
    f.Record({}, [&] {
      f.Link<uint16_t>("animationLinkId", entry.animationLinkId);
      f.GlobalStringId("defaultNameId", entry.defaultNameId);
      f.Array<uint8_t>("clips", entry.clips, [&f](RGUIAnimationAttachClip& clip) {
        f.Record({}, [&] {
          f.AssetId("guidStrId", clip.guidStrId);
          f.GlobalStringId("nameStrId", clip.nameStrId);
        });
      });
      f.Array<uint8_t>("renderers", entry.renderers, [&f](LinkId& link) { f.Link<uint16_t>({}, link); });
    });
  });
}

void RGUIAnimationAttach::Release() {
  loading.Release();
  animationDatas_.clear();
}

// The old list is cleared first, so linking again does not double it. A link that finds no node,
// object or component leaves a null in its place rather than being dropped: with three renderers
// of which the second is missing, the list still has three items and the third stays at index 2.
void RGUIAnimationAttach::OnLinkInNodeTree() {
  loading.animations.clear();
  for (const RGUIAnimationAttachEntry& entry : animationDatas_) {
    ClipListAnimation& item = loading.animations.emplace_back();
    const RGUINode* linked = Linked(entry.animationLinkId);
    item.animation = linked && linked->GetGameObject() ? linked->GetGameObject()->GetComponent<Animation>() : nullptr;
    item.defaultNameId = entry.defaultNameId;
    for (const RGUIAnimationAttachClip& clip : entry.clips) item.clips.push_back({clip.guidStrId, clip.nameStrId});
    for (const LinkId link : entry.renderers) {
      const RGUINode* node = Linked(link);
      item.renderers.push_back(node && node->GetGameObject() ? node->GetGameObject()->GetComponent<Renderer>()
                                                             : nullptr);
    }
  }
}

// Initialization comes before the attempt to play. The object's name is passed along, or an empty
// one if the node has no object. The update registration made here is undone in
// OnDisableInNodeTree.
void RGUIAnimationAttach::OnEnableInNodeTree() {
  loading.TryInitialize(GetGameObject() ? GetGameObject()->Name() : std::string());
  loading.TryPlay();
  RGUIRunners::AddUpdate(this);
}

void RGUIAnimationAttach::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RegisterAnimationKinds() {
  ComKinds::AddMirror<RGUIAnimation, Animation, RGUIAnimationItem>(ComType::Animation);
  ComKinds::Add<RGUIAnimationAttach, RGUIAnimationAttachItem>(ComType::AnimationAttach);
}

void RGUIAnimationAttach::GetInspectorInfo(InspectorRows& rows) const {
  rows.Indent(1);
  // The overload without arguments returns the linked list, so the rows show resolved components,
  // and nothing before OnLinkInNodeTree has run.
  for (const ClipListAnimation& item : GetInspectorInfo()) {
    rows.Object("animation", item.animation.Get());
    rows.Text("defaultName", item.defaultName);
    rows.Indent(1);
    for (const ClipListClip& clip : item.clips) {
      rows.Int("guidStrId", clip.guidStrId);
      rows.Int("nameStrId", clip.nameStrId);
    }
    for (const Ref<Renderer>& renderer : item.renderers) rows.Object("renderer", renderer.Get());
    rows.Indent(-1);
  }
  rows.Indent(-1);
}

}  // namespace Quorvel
