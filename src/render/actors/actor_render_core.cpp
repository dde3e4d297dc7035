/*
 * Keeps the look of one actor's renderers in step with its settings: material quality, tints,
 * shadows, occlusion, textures, effects and hiding while resources load. The settings loop over
 * renderList, and many return early when the stored value is unchanged. Quality and material
 * changes meet in UpdateSharedMaterial, which swaps the shared materials and then puts occlusion
 * and tints back. Update polls the material and mesh attaches until they are ready, and the
 * renderers stay hidden until then. ClearRender undoes settings through the setters, while
 * ResetState just empties the fields.
 */
#include "render/actors/actor_render_core.h"

#include <fmt/format.h>

#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "loading/tables/string_pool.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/texture.h"
#include "pools/materials/attach_groups.h"
#include "pools/materials/material_datas.h"
#include "pools/materials/material_mgr.h"
#include "pools/meshes/mesh_attach_logic.h"
#include "pools/scene/renderer_visibles.h"
#include "render/actors/actor_render_effects.h"
#include "render/actors/web_gl_actors.h"
#include "render/modules/keyword_table.h"

namespace Quorvel {
namespace {

using Reason = RendererVisibles::RenderingReason;

constexpr std::string_view kNormalGray = "NormalGray";
constexpr std::string_view kMultiColor = "MultiColor";
const PropertyId kPostEffectParam = "_PostEffectParam";
/// The bit of the rendering-layer mask that marks a shadow caster.
constexpr uint32_t kShadowCasterBit = 4;
// Compared with a squared length, so two vectors less than about 0.00001 apart count as the same.
constexpr float kUnchangedSquared = 9.9999994e-11f;
/// Opaque queues at or below this are drawn before the occlusion pass, at 2002.
constexpr int kOcclusionRaiseBelow = 2449, kOcclusionQueue = 2002;

bool IsSameVector(Vector4 a, Vector4 b) { return SquaredLength(a - b) < kUnchangedSquared; }
Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// IActorRender.

void ActorRenderCore::SetUseMeshLODLevel(int level) {
  // Stored even when there is no mesh attach yet, so that Enable can apply the level later.
  meshLodLevel = level;
  if (MeshAttachLogic* meshAttach = MeshAttachOf()) {
    meshAttach->SetMemoryTag(MemoryTag::ActorMesh);
    meshAttach->TryDynamicEnable(level);
  }
}

// Either pointer may come back null; the methods here test them before use.
void ActorRenderCore::GetAttach(IMeshAttach*& meshAttach, IMaterialAttach*& materialAttach) {
  meshAttach = MeshAttachOf();
  materialAttach = MaterialAttachOf();
}

// The list is built on the first call and then reused, so later changes to renderList do not show
// until ResetState lowers the flag. Items without a renderer keep their place as null references,
// which is why AddOcclusion and RemoveOcclusion test each one.
std::span<const Ref<Renderer>> ActorRenderCore::GetRenderers() {
  if (!std::exchange(isRenderersBuilt, true)) {
    renderers.clear();
    for (const RenderItem& item : renderList) renderers.push_back(item.renderer);
  }
  return renderers;
}

// Cached like GetRenderers, but items whose renderer is of another type are left out.
std::span<const Ref<MeshRenderer>> ActorRenderCore::GetMeshRenderers() {
  if (!std::exchange(isMeshRenderersBuilt, true)) {
    meshRenderers.clear();
    for (const RenderItem& item : renderList)
      if (auto* renderer = Cast<MeshRenderer>(item.renderer.Get())) meshRenderers.emplace_back(renderer);
  }
  return meshRenderers;
}

std::span<const Ref<SkinnedMeshRenderer>> ActorRenderCore::GetSkinnedMeshRenderers() {
  if (!std::exchange(isSkinnedBuilt, true)) {
    skinneMeshRenderers.clear();
    for (const RenderItem& item : renderList)
      if (auto* renderer = Cast<SkinnedMeshRenderer>(item.renderer.Get())) skinneMeshRenderers.emplace_back(renderer);
  }
  return skinneMeshRenderers;
}

// Picks the one renderer whose scaled extents are longest and does not merge the bounds: of (1, 2,
// 0) and (2, 2, 0), with squared lengths 5 and 8, the second is returned. Without renderers the
// result is zero.
Vector3 ActorRenderCore::GetBoundExtents() {
  Vector3 largest{0, 0, 0};
  for (const RenderItem& item : renderList) {
    Renderer* renderer = item.renderer.Get();
    if (!renderer) continue;
    const Vector3 extents = Scale(renderer->WorldBounds().extents, renderer->GetTransform().WorldScale());
    if (SquaredLength(extents) > SquaredLength(largest)) largest = extents;
  }
  return largest;
}

// Materials.

void ActorRenderCore::SetMaterialQuality(int quality) {
  if (quality == materialQuality) return;
  materialQuality = quality;
  // A quality outside the known range is stored but swaps no materials by itself.
  if (quality >= MATERIAL_QUALITY_PBR && quality <= MATERIAL_QUALITY_LOW) UpdateSharedMaterial();
}

// For a known quality the UI level takes the UI material and the others the PBR one. If that is
// null, or the quality is unknown, the PBR material is tried first and then the UI one. An item
// with neither has its current material disabled in the attach and is otherwise skipped.
void ActorRenderCore::UpdateSharedMaterial() {
  IMaterialAttach* materialAttach = MaterialAttachOf();
  MaterialMgr& materials = MaterialMgr::Instance();
  const bool isKnownQuality = materialQuality >= MATERIAL_QUALITY_PBR && materialQuality <= MATERIAL_QUALITY_LOW;
  bool isAnyChanged = false;
  for (RenderItem& item : renderList) {
    Renderer* renderer = item.renderer.Get();
    if (!renderer) continue;
    Material* current = materials.GetSharedMaterial(renderer);
    Material* selected = nullptr;
    if (isKnownQuality) {
      selected = (materialQuality == MATERIAL_QUALITY_UI ? item.uiMaterial : item.pbrMaterial).Get();
      renderer->SetEnabled(true);
    }
    Material* chosen = selected ? selected : item.pbrMaterial ? item.pbrMaterial.Get() : item.uiMaterial.Get();
    if (materialAttach && current) materialAttach->DisableMaterial(current, IMaterialAttach::Actor);
    if (!chosen) continue;
    // This set is what UpdateMatVisibility waits for, so the replaced material has to leave it;
    // otherwise the actor could stay hidden waiting for a material it no longer uses.
    orignalMaterialSet.erase(Ref<Material>(current));
    orignalMaterialSet.insert(Ref<Material>(chosen));
    if (materialAttach) {
      materialAttach->SetMemoryTag(MemoryTag::ActorTexture);
      materialAttach->EnableMaterial(chosen, IMaterialAttach::Actor, materialLodLevel > 0);
    } else {
      WebGLLogs::LogError(WebGLLogType::Error_One,
                          fmt::format("[ActoRenderer] UpdateSharedMaterial, 不存在materialAttach, {}", ActorName()));
    }
    // Makes UpdateMatVisibility check readiness again, since the new material may still be
    // loading.
    isNeedCalcMatRenderering = true;
    materials.SetSharedMaterial(renderer, chosen);
    isAnyChanged = true;
  }
  if (!isAnyChanged) return;
  // The local reference is needed because RemoveOcclusion clears occlusionMat. The removal has to
  // come first, as AddOcclusion returns at once while a material is stored.
  if (Ref<Material> occlusion = occlusionMat) {
    RemoveOcclusion();
    AddOcclusion(occlusion.Get());
  }
  // The renderers have new clones, which lack the tint: put it on again even though the stored state says it is on.
  if (isGray) {
    postEffectIsEnable = true;
    postEffectType = kPostEffectGray;
    postEffectParam = {0, 0, 0, 0};
    ApplyPostEffect();
  }
  // Runs after the gray tint, so with both on, the color replaces the gray's zero parameter and is
  // what stays in the stored state.
  if (isMultiColor) {
    postEffectIsEnable = true;
    postEffectType = kPostEffectMultiColor;
    postEffectParam = ToVector(multiColor);
    ApplyPostEffect();
  }
}

// Replaces the material references but leaves the item's ids as they were, so Destroy still
// releases those ids when it is asked to release materials.
void ActorRenderCore::ChangeRenderMaterial(Renderer* targetRenderer, Material* pbrMaterial, Material* uiMaterial) {
  if (!targetRenderer) return;
  for (RenderItem& item : renderList) {
    if (!item.renderer || item.renderer != targetRenderer) continue;
    item.pbrMaterial = pbrMaterial;
    item.uiMaterial = uiMaterial;
  }
  isNeedCalcMeshRenderering = true;
  UpdateSharedMaterial();
}

// Gives back the materials of the old ids before fetching those of the new, so that the stored ids
// are the ones Destroy has to release. A null target changes nothing and fetches nothing.
void ActorRenderCore::ChangeRenderMaterial(Renderer* targetRenderer, int pbrMaterialId, int uiMaterialId) {
  if (!targetRenderer) return;
  for (RenderItem& item : renderList) {
    if (!item.renderer || item.renderer != targetRenderer) continue;
    MaterialDatas::ReleaseSharedMaterial(item.pbrMaterialId);
    MaterialDatas::ReleaseSharedMaterial(item.uiMaterialId);
    item.pbrMaterialId = pbrMaterialId;
    item.uiMaterialId = uiMaterialId;
    item.pbrMaterial = MaterialDatas::GetSharedMaterial(pbrMaterialId);
    item.uiMaterial = MaterialDatas::GetSharedMaterial(uiMaterialId);
  }
  isNeedCalcMeshRenderering = true;
  UpdateSharedMaterial();
}

// Shadows and tints.

void ActorRenderCore::SetIsCastShadow(bool cast) {
  if (cast == isCastShadow) return;
  isCastShadow = cast;
  for (const RenderItem& item : renderList) {
    Renderer* renderer = item.renderer.Get();
    if (!renderer) continue;
    renderer->shadowCastingMode = cast ? ShadowCastingMode::On : ShadowCastingMode::Off;
    // Touches the caster bit alone: a mask of 1 becomes 5 with shadows on and returns to 1 with
    // them off.
    renderer->renderingLayerMask =
        cast ? renderer->renderingLayerMask | kShadowCasterBit : renderer->renderingLayerMask & ~kShadowCasterBit;
  }
}

void ActorRenderCore::SetIsGray(bool gray) {
  if (gray == isGray) return;
  isGray = gray;
  UpdateGray();
}

void ActorRenderCore::SetIsMultiColor(bool multi, Color color) {
  // The color is compared too, so a new color gets through while the tint is already on. Both
  // values are kept because UpdateSharedMaterial needs them to tint new clones.
  if (multi == isMultiColor && IsSameVector(ToVector(color), ToVector(multiColor))) return;
  isMultiColor = multi;
  multiColor = color;
  SetPostEffect(multi, kPostEffectMultiColor, ToVector(color));
}

void ActorRenderCore::SetPostEffect(bool isEnable, int type, Vector4 param) {
  // All three values must match to skip the work. After a material swap the fields can match while
  // the clones lack the tint, which is why UpdateSharedMaterial calls ApplyPostEffect directly.
  if (isEnable == postEffectIsEnable && type == postEffectType && IsSameVector(param, postEffectParam)) return;
  postEffectIsEnable = isEnable;
  postEffectType = type;
  postEffectParam = param;
  ApplyPostEffect();
}

void ActorRenderCore::ApplyPostEffect() {
  // A type that is neither gray nor multi color gives an empty keyword, and that switches both
  // tints off whatever the enable flag says. ClearRender uses this with kPostEffectNone.
  const std::string_view keyword = postEffectType == kPostEffectGray         ? kNormalGray
                                   : postEffectType == kPostEffectMultiColor ? kMultiColor
                                                                             : std::string_view{};
  for (const RenderItem& item : renderList) {
    Material* clone = item.renderer ? MaterialMgr::Instance().GetClonedMaterial(item.renderer.Get()) : nullptr;
    if (!clone) continue;
    if (keyword.empty()) {
      OptimizeShaderKeywordAsset::DisableKeyword(clone, kNormalGray);
      OptimizeShaderKeywordAsset::DisableKeyword(clone, kMultiColor);
    } else if (postEffectIsEnable) {
      OptimizeShaderKeywordAsset::EnableKeyword(clone, keyword, true);
      clone->SetVector(kPostEffectParam, postEffectParam);
    } else {
      OptimizeShaderKeywordAsset::DisableKeyword(clone, keyword);
    }
  }
}

// The quality goes straight to the renderers and is not stored, so ResetState has nothing to
// restore for it.
void ActorRenderCore::SetSkinQuality(int quality) {
  for (const Ref<SkinnedMeshRenderer>& renderer : GetSkinnedMeshRenderers())
    if (renderer) renderer->quality = static_cast<SkinQuality>(quality);
}

void ActorRenderCore::SetIsDisableAllAttachEffects(bool isDisable, int qualityLevel) {
  // A new quality level alone is enough to apply the effects again, even if the disable flag stays
  // the same.
  if (isDisable == isDisableAllAttachEffect && qualityLevel == effectQualityLevel) return;
  isDisableAllAttachEffect = isDisable;
  effectQualityLevel = qualityLevel;
  ApplyAttachEffects(isDisable, qualityLevel);
}

void ActorRenderCore::SetIsMainRole(bool mainRole) {
  if (mainRole == isMainRole) return;
  isMainRole = mainRole;
  OnMainRoleChanged(mainRole);
}

// Visibility.

void ActorRenderCore::SetForceRenderingOff(bool off, int reason) {
  // The reason travels with the request, so the animation, material and mesh callers each name
  // their own when they hide or show the renderers.
  for (const RenderItem& item : renderList)
    RendererVisibles::SetForceRenderingOff(item.renderer.Get(), off, static_cast<Reason>(reason));
}

void ActorRenderCore::SetForceRenderingOffInAnim(bool off) {
  if (off == isForceRenderingOffInAnim) return;
  isForceRenderingOffInAnim = off;
  SetForceRenderingOff(off, static_cast<int>(Reason::Anim));
}

void ActorRenderCore::UpdateAttachVisibility() {
  // Outside asset bundle mode neither attach is polled from here, and Enable does not raise the
  // two flags either.
  if (!SystemInfos::s_isAssetBundle) return;
  UpdateMatVisibility();
  UpdateMeshVisibility();
}

// Polled from Update while the flag is up. The flag drops on the first pass that finds the whole
// set ready, and that same pass lifts the hiding. An empty set counts as ready, because all_of is
// true for an empty range.
void ActorRenderCore::UpdateMatVisibility() {
  IMaterialAttach* materialAttach = MaterialAttachOf();
  if (!isNeedCalcMatRenderering || !materialAttach) return;
  const bool isReady = std::ranges::all_of(orignalMaterialSet, [materialAttach](const Ref<Material>& material) {
    return materialAttach->IsMaterialCanRendering(material.Get());
  });
  if (isReady) isNeedCalcMatRenderering = false;
  SetForceRenderingOff(!isReady, static_cast<int>(Reason::Material));
}

// The same polling for meshes, with its own flag and reason, so materials and meshes may become
// ready in different frames.
void ActorRenderCore::UpdateMeshVisibility() {
  MeshAttachLogic* meshAttach = MeshAttachOf();
  if (!isNeedCalcMeshRenderering || !meshAttach) return;
  const bool isReady = meshAttach->IsCanRendering();
  if (isReady) isNeedCalcMeshRenderering = false;
  SetForceRenderingOff(!isReady, static_cast<int>(Reason::Mesh));
}

void ActorRenderCore::SetIsUseLODCulling(bool useCulling, int lodLevelBias) {
  WebGLActors::SetIsUseLODCulling(*this, useCulling, lodLevelBias);
}

// Render effects.

std::unique_ptr<IActorRenderEffect> ActorRenderCore::CreateRenderEffect(ActoRenderEffectType type) {
  // The factory is a hook that may be unset; the result is then null, and the Play methods do
  // nothing.
  return WebGLBridge::CreateActorRenderEffect ? WebGLBridge::CreateActorRenderEffect(type, renderList) : nullptr;
}

// Keeps one effect per type and makes it on first use. A failed creation is not remembered, so the
// next call tries again. The returned pointer outlives growth of the vector, since the effects are
// held by unique_ptr, but not ResetState, which clears them.
IActorRenderEffect* ActorRenderCore::GetRenderEffect(ActoRenderEffectType type) {
  for (const auto& effect : rendEffects)
    if (effect->GetEffectType() == type) return effect.get();
  auto made = CreateRenderEffect(type);
  if (!made) return nullptr;
  return rendEffects.emplace_back(std::move(made)).get();
}

void ActorRenderCore::StopAllRenderEffects() {
  // The effects stay in the list after stopping, ready to be played again.
  for (const auto& effect : rendEffects) effect->StopEffect();
}

void ActorRenderCore::PlayDissolveEffect(Texture* texture) {
  if (IActorRenderEffect* effect = GetRenderEffect(ActoRenderEffectType::DissolveEffect)) {
    // The texture is handed over before the effect is played, so that it is there at the start.
    effect->SetTexture(texture);
    effect->PlayEffect(false, 0, nullptr);
  }
}

void ActorRenderCore::PlayFadeEffect(bool isFadeIn, float time, std::function<void()> callback) {
  if (IActorRenderEffect* effect = GetRenderEffect(ActoRenderEffectType::FadeEffect))
    effect->PlayEffect(isFadeIn, time, std::move(callback));
}

void ActorRenderCore::PlayBlinkEffect() {
  if (IActorRenderEffect* effect = GetRenderEffect(ActoRenderEffectType::BlinkEffect))
    effect->PlayEffect(false, 0, nullptr);
}

// Main texture and occlusion.

void ActorRenderCore::SetMainTexture(Texture* texture) {
  for (const RenderItem& item : renderList) {
    Material* clone = item.renderer ? MaterialMgr::Instance().GetClonedMaterial(item.renderer.Get()) : nullptr;
    if (!clone) continue;
    // try_emplace keeps the first texture seen for a renderer. If the clone starts with A and is
    // given B and then C, A stays stored and ResetMainTexture brings it back.
    mainDir.try_emplace(item.renderer, clone->MainTexture());
    isChangeMainTex = true;
    clone->SetMainTexture(texture);
  }
}

void ActorRenderCore::ResetMainTexture() {
  if (!isChangeMainTex) return;
  for (const auto& [renderer, texture] : mainDir) {
    // Looks the clones up instead of calling GetClonedMaterial, and skips a renderer that has
    // none, as there is nothing to restore on it.
    const auto* clones = MaterialMgr::Instance().TryGetClonedMaterials(renderer.Get());
    if (!renderer || !clones || clones->empty() || !clones->front()) continue;
    Material& clone = *clones->front().Get();
    if (clone.MainTexture() != texture.Get()) clone.SetMainTexture(texture);
  }
  isChangeMainTex = false;
  mainDir.clear();
}

void ActorRenderCore::AddOcclusion(Material* material) {
  // One occlusion material at a time: a second one is ignored until RemoveOcclusion has cleared
  // the first.
  if (occlusionMat || !material) return;
  occlusionMat = material;
  MaterialMgr& materials = MaterialMgr::Instance();
  for (const Ref<Renderer>& renderer : GetRenderers()) {
    if (!renderer) continue;
    materials.TryAddSharedMaterial(renderer.Get(), material);
    const auto* clones = materials.TryGetClonedMaterials(renderer.Get());
    if (!clones || clones->empty()) continue;
    // Stops one short of the end, so the last clone keeps its queue; with three clones, 0 and 1
    // are looked at.
    for (size_t index = 0; index + 1 < clones->size(); ++index) {
      Material* clone = (*clones)[index].Get();
      // A clone at 2000 or 2449 moves to 2002, while one at 2450 stays where it is.
      if (clone && clone->GetRenderQueue() <= kOcclusionRaiseBelow) clone->SetRenderQueue(kOcclusionQueue);
    }
  }
}

void ActorRenderCore::RemoveOcclusion() {
  if (!occlusionMat) return;
  for (const Ref<Renderer>& renderer : GetRenderers())
    if (renderer) MaterialMgr::Instance().TryRemoveSharedMaterial(renderer.Get(), occlusionMat.Get());
  // Cleared after the loop, which still needs it to name the material to remove. From here
  // AddOcclusion accepts a new one.
  occlusionMat = nullptr;
}

// Named nodes.

SceneObject* ActorRenderCore::FindNode(std::string_view name) {
  // The name index is built on the first lookup, and later changes to nodeArray are not seen until
  // ResetState. If two objects share a name, try_emplace keeps the earlier one in the array.
  if (!std::exchange(isNodeDicBuilt, true)) {
    for (const Ref<SceneObject>& object : nodeArray)
      if (object) nodeDic.try_emplace(object->Name(), object);
  }
  const auto found = nodeDic.find(name);
  return found == nodeDic.end() ? nullptr : found->second.Get();
}

// Turns the id into its string and shares the name index with the other overload.
SceneObject* ActorRenderCore::FindNode(int nameStrId) { return FindNode(StringPool::IdToLuaString(nameStrId)); }

// The life cycle.

void ActorRenderCore::Awake(bool resolveMaterials) {
  multiColor = Color::White();
  // Called for its side effect: the mesh renderer list is cached now, so renderList has to be
  // filled before Awake.
  GetMeshRenderers();
  for (RenderItem& item : renderList) {
    // Pairs with releaseMaterials in Destroy: what is fetched and added under this flag is
    // released and removed under that one, so an actor needs the same choice in both calls.
    if (resolveMaterials) {
      item.pbrMaterial = MaterialDatas::GetSharedMaterial(item.pbrMaterialId);
      item.uiMaterial = MaterialDatas::GetSharedMaterial(item.uiMaterialId);
      Renderers::Add(item.renderer.Get(), Renderers::RendererTag::Actor);
    }
  }
  WebGLActors::AddActor(*this);
}

void ActorRenderCore::Enable() {
  if (SystemInfos::s_isAssetBundle) {
    // Both flags go up so that readiness is checked afresh, and the UpdateAttachVisibility call
    // below does so at once instead of waiting for the next Update.
    isNeedCalcMatRenderering = true;
    isNeedCalcMeshRenderering = true;
    MeshAttachLogic* meshAttach = MeshAttachOf();
    // A level below 1 requests no mesh here; 0 is the value ResetState leaves.
    if (meshLodLevel >= 1 && meshAttach) {
      meshAttach->SetMemoryTag(MemoryTag::ActorMesh);
      meshAttach->TryDynamicEnable(meshLodLevel);
    }
    UpdateAttachVisibility();
  }
  WebGLActors::OnEnable(*this);
}

void ActorRenderCore::Disable() { WebGLActors::OnDisable(*this); }

void ActorRenderCore::Update() {
  for (const auto& effect : rendEffects) effect->UpdateEffect();
  // -1 stands for no quality chosen. An actor still in that state, as after ClearRender or
  // ResetState, gets the PBR materials on its next Update.
  if (materialQuality == -1) SetMaterialQuality(MATERIAL_QUALITY_PBR);
  UpdateAttachVisibility();
}

void ActorRenderCore::Destroy(bool releaseMaterials) {
  // WebGLActors hears of the destruction while the items still hold their materials; the actor
  // leaves its list at the very end.
  WebGLActors::OnDestroy(*this);
  for (RenderItem& item : renderList) {
    RendererVisibles::UnRegister(item.renderer);
    if (releaseMaterials) {
      MaterialDatas::ReleaseSharedMaterial(item.pbrMaterialId);
      MaterialDatas::ReleaseSharedMaterial(item.uiMaterialId);
      Renderers::Remove(item.renderer);
    }
    item.pbrMaterial = nullptr;
    item.uiMaterial = nullptr;
  }
  WebGLActors::RemoveActor(*this);
}

// Goes through the setters where it can, because they undo the change on the renderers and clones
// and not just in the fields. The calls that need renderList therefore have to run before
// ResetState empties it.
void ActorRenderCore::ClearRender() {
  // Written directly, since SetMaterialQuality is not needed to store it; no material is swapped
  // until the next Update or quality change.
  materialQuality = -1;
  SetIsCastShadow(false);
  SetIsDisableAllAttachEffects(false, -1);
  SetIsMultiColor(false, Color::White());
  if (isGray) {
    isGray = false;
    UpdateGray();
  }
  StopAllRenderEffects();
  // The calls above may leave a tint's type stored; the none type makes ApplyPostEffect switch off
  // both keywords.
  SetPostEffect(false, kPostEffectNone, {0, 0, 0, 0});
  ResetMainTexture();
  SetIsMainRole(false);
  RemoveOcclusion();
  SetForceRenderingOffInAnim(false);
  orignalMaterialSet.clear();
}

// Writes fields without touching a renderer or a clone, so visible changes have to be undone by
// ClearRender beforehand.
void ActorRenderCore::ResetState() {
  renderList.clear();
  nodeArray.clear();
  orignalMaterialSet.clear();
  materialQuality = -1;
  isCastShadow = false;
  isDisableAllAttachEffect = false;
  effectQualityLevel = -1;
  isGray = false;
  isMultiColor = false;
  multiColor = Color::White();
  isChangeMainTex = false;
  postEffectIsEnable = false;
  postEffectType = kPostEffectNone;
  postEffectParam = {0, 0, 0, 0};
  isMainRole = false;
  isNeedCalcMatRenderering = false;
  isNeedCalcMeshRenderering = false;
  meshLodLevel = 0;
  materialLodLevel = 0;
  occlusionMat = nullptr;
  isForceRenderingOffInAnim = false;
  mainDir.clear();
  rendEffects.clear();
  nodeDic.clear();
  // Lowered together with the emptied index; left up, FindNode would search an empty index and
  // find nothing for the next set of nodes.
  isNodeDicBuilt = false;
  renderers.clear();
  meshRenderers.clear();
  skinneMeshRenderers.clear();
  // The same holds for the renderer lists: a raised flag over a cleared list would make the
  // getters return empty spans from then on.
  isRenderersBuilt = isMeshRenderersBuilt = isSkinnedBuilt = false;
}

}  // namespace Quorvel
