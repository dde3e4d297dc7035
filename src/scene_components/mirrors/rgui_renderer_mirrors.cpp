/*
 * Sets up the renderers of pooled game objects, from a stored record or back to defaults, and
 * tidies them before their next use. A renderer mirror looks its component up when read in, lets
 * an item struct write the settings, and drops the reference in Release. The same item structs can
 * fill a fresh component on a classic node. Skinned meshes need one more step, because bones are
 * other nodes: their link IDs are kept at read time and turned into transforms when the node tree
 * is linked.
 */
#include "scene_components/mirrors/rgui_renderer_mirrors.h"

#include <map>

#include "entity/data/classic_node.h"
#include "pools/materials/material_mgr.h"
#include "pools/scene/renderer_visibles.h"

namespace Quorvel {

// Clones are handled first, while the renderer still has its material set. Null is accepted, since
// a mirror that was never read in holds no renderer.
void ForgetRendererMaterials(Renderer* renderer) {
  if (!renderer) return;
  MaterialMgr::Instance().TryDestroyCloneMats(renderer);
  renderer->SetSharedMaterial(nullptr);
}

void ShowRendererAgain(Renderer* renderer) {
  if (!renderer) return;
  // The next life of the object starts with no reason to hide it.
  RendererVisibles::UnRegister(renderer);
  // The read methods set the enabled state but not this flag, so a true left here would keep the
  // next life hidden even when enabled.
  renderer->forceRenderingOff = false;
}

void MeshFilterItem::ToClassic(ClassicNode& node) const { node.Add<MeshFilter>(); }

// A missing mesh filter is no error here, unlike a missing renderer below: the reference stays
// null and Release checks for it.
void RGUIMeshFilter::NoneReadInPool() { meshFilter_ = GetGameObject()->GetComponent<MeshFilter>(); }

void RGUIMeshFilter::ReadInPool(int /*index*/) { NoneReadInPool(); }

void RGUIMeshFilter::Release() {
  if (meshFilter_) meshFilter_->sharedMesh = nullptr;
  meshFilter_ = nullptr;
}

void MeshRendererItem::Describe(RecordFields& f) {
  f.Enum("reflectionProbeUsage", reflectionProbeUsage, {"Off", "BlendProbes", "BlendProbesAndSkybox", "Simple"});
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("sortingOrder", sortingOrder);
}

void MeshRendererItem::ApplyTo(MeshRenderer& renderer) const {
  renderer.reflectionProbeUsage = reflectionProbeUsage;
  renderer.renderingLayerMask = renderingLayerMask;
  renderer.sortingOrder = sortingOrder;
}

void MeshRendererItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<MeshRenderer>()); }

void RGUIMeshRenderer::TakeRenderer() {
  renderer_ = GetGameObject()->GetComponent<MeshRenderer>();
  if (!renderer_) throw std::runtime_error("[RGUIMeshRenderer] 对象没有MeshRenderer");
}

void RGUIMeshRenderer::NoneReadInPool() {
  TakeRenderer();
  renderer_->SetEnabled(true);
  // A default-constructed item serves as the reset: it overwrites what the last life left with
  // BlendProbes, layer mask 1 and sorting order 0.
  MeshRendererItem{}.ApplyTo(*renderer_);
}

void RGUIMeshRenderer::ReadInPool(int index) {
  TakeRenderer();
  renderer_->SetEnabled(IsEnabled());
  Record<MeshRendererItem>(index).ApplyTo(*renderer_);
}

void RGUIMeshRenderer::OnDestroyInNodeTree() { ForgetRendererMaterials(renderer_.Get()); }

void RGUIMeshRenderer::Release() {
  ShowRendererAgain(renderer_.Get());
  renderer_ = nullptr;
}

void SkinnedMeshRendererItem::Describe(RecordFields& f) {
  f.Enum("reflectionProbeUsage", reflectionProbeUsage, {"Off", "BlendProbes", "BlendProbesAndSkybox", "Simple"});
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Link<uint16_t>("rootBone", rootBoneLinkID);
  f.Enum("quality", quality, {"Auto", "Bone1", "Bone2", "", "Bone4"});
  f.Field("center", center);
  f.Field("extent", extent);
  f.Links<uint16_t, uint16_t>("bones", bonesID);
}

// Leaves out the root bone and the bones, which are link IDs here and can only be set once their
// nodes are found.
void SkinnedMeshRendererItem::ApplyTo(SkinnedMeshRenderer& renderer) const {
  renderer.reflectionProbeUsage = reflectionProbeUsage;
  renderer.renderingLayerMask = renderingLayerMask;
  renderer.quality = quality;
  renderer.localBounds = Bounds{center, extent};
}

void SkinnedMeshRendererItem::ToClassic(ClassicNode& node) const {
  auto& renderer = node.Add<SkinnedMeshRenderer>();
  ApplyTo(renderer);
  // The callbacks below may run after this method has returned, so they capture a checked
  // reference instead of the local one.
  const Ref<SkinnedMeshRenderer> held = &renderer;
  node.WithLinkedObject(rootBoneLinkID, [held](SceneObject& bone) {
    if (held) held->rootBone = &bone.GetTransform();
  });
  // Set again as each bone turns up, since a bone without a node never does.
  auto bones = std::make_shared<std::vector<Transform*>>(bonesID.size());
  for (size_t i = 0; i < bonesID.size(); ++i) {
    node.WithLinkedObject(bonesID[i], [held, bones, i](SceneObject& bone) {
      (*bones)[i] = &bone.GetTransform();
      if (held) held->SetBones(*bones);
    });
  }
}

std::vector<Transform*>& RGUISkinnedMeshRenderer::GetUseBonesArray(size_t count) {
  static std::map<size_t, std::vector<Transform*>> useBonesPool;
  // References into a std::map survive later insertions, so asking for another count does not
  // invalidate a list already handed out. A second call with the same count does overwrite it.
  std::vector<Transform*>& bones = useBonesPool[count];
  // Clears what the previous user of this size left, so that an unresolved bone reads as null and
  // not as another renderer's transform.
  bones.assign(count, nullptr);
  return bones;
}

void RGUISkinnedMeshRenderer::TakeRenderer(bool enabled) {
  renderer_ = GetGameObject()->GetComponent<SkinnedMeshRenderer>();
  if (!renderer_) throw std::runtime_error("[RGUISkinnedMeshRenderer] 对象没有SkinnedMeshRenderer");
  renderer_->SetEnabled(enabled);
}

void RGUISkinnedMeshRenderer::NoneReadInPool() {
  TakeRenderer(true);
  SkinnedMeshRendererItem{}.ApplyTo(*renderer_);
}

void RGUISkinnedMeshRenderer::ReadInPool(int index) {
  const auto& item = Record<SkinnedMeshRendererItem>(index);
  TakeRenderer(IsEnabled());
  rootBoneLinkID_ = item.rootBoneLinkID;
  // This is a view of the record's list and not a copy, so that list must stay in place,
  // unresized, until Release.
  bonesID_ = item.bonesID;
  item.ApplyTo(*renderer_);
}

// Without a record there is no bone list: such a renderer gets no bones, rather than those of the object's last life.
void RGUISkinnedMeshRenderer::OnLinkInNodeTree() {
  const RGUINode* root = rootBoneLinkID_ != kNoLink ? Linked(rootBoneLinkID_) : nullptr;
  renderer_->rootBone = root ? root->transform.Get() : nullptr;
  std::vector<Transform*>& bones = GetUseBonesArray(bonesID_.size());
  for (size_t i = 0; i < bonesID_.size(); ++i) {
    // A bone that cannot be found leaves null in its slot instead of closing the gap, because mesh
    // weights refer to bones by index: A, missing, C gives {A, null, C}.
    if (const RGUINode* bone = Linked(bonesID_[i])) bones[i] = bone->transform.Get();
  }
  renderer_->SetBones(bones);
}

void RGUISkinnedMeshRenderer::OnDestroyInNodeTree() {
  ForgetRendererMaterials(renderer_.Get());
  if (renderer_) renderer_->sharedMesh = nullptr;
}

void RGUISkinnedMeshRenderer::Release() {
  ShowRendererAgain(renderer_.Get());
  renderer_ = nullptr;
  // NoneReadInPool does not set the bone fields, so it relies on these being empty for the link
  // step to clear the old bones.
  bonesID_ = {};
  rootBoneLinkID_ = kNoLink;
}

void SpriteRendererItem::Describe(RecordFields& f) {
  f.ColorId("color", color);
  f.Field("flipX", flipX);
  f.Field("flipY", flipY);
  f.Enum("drawMode", drawMode, {"Simple", "Sliced", "Tiled"});
  f.Enum("maskInteraction", maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
  f.Enum("spriteSortPoint", spriteSortPoint, {"Center", "Pivot"});
  f.Field("orderInLayer", orderInLayer);
}

void SpriteRendererItem::ApplyTo(SpriteRenderer& renderer) const {
  renderer.color = color;
  renderer.flipX = flipX;
  renderer.flipY = flipY;
  renderer.drawMode = drawMode;
  renderer.maskInteraction = maskInteraction;
  renderer.spriteSortPoint = spriteSortPoint;
  renderer.sortingOrder = orderInLayer;
}

void SpriteRendererItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<SpriteRenderer>()); }

void RGUISpriteRenderer::NoneReadInPool() {
  renderer_ = GetGameObject()->GetComponent<SpriteRenderer>();
  if (!renderer_) throw std::runtime_error("[RGUISpriteRenderer] 对象没有SpriteRenderer");
  renderer_->SetEnabled(true);
  SpriteRendererItem{}.ApplyTo(*renderer_);
}

void RGUISpriteRenderer::ReadInPool(int index) {
  // Fetches and checks the renderer and applies the defaults; the enabled state and every setting
  // are then overwritten from the component and its record.
  NoneReadInPool();
  renderer_->SetEnabled(IsEnabled());
  Record<SpriteRendererItem>(index).ApplyTo(*renderer_);
}

void RGUISpriteRenderer::OnDestroyInNodeTree() { ForgetRendererMaterials(renderer_.Get()); }

void RGUISpriteRenderer::Release() {
  ShowRendererAgain(renderer_.Get());
  renderer_ = nullptr;
}

}  // namespace Quorvel
