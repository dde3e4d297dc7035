/*
 * Decides which of an effect's listed renderers draw and simulate, and keeps their particles,
 * materials and counters in step. Each per-renderer criterion writes its own bit in
 * renderingFlags, usingCalcRenderingFlag or its override says which bits count, and
 * UpdateRendererActive applies the outcome through SetRenderActive. Screen-size results come back
 * from WebGLBoundsCullings through SetRendererCullingState. The int results are costs that add up
 * the work done, apart from UpdateRendererOrder, which returns a count. Awake comes before Enable,
 * and Destroy before ResetState.
 */
#include "render/modules/srp_effect_core.h"

#include <algorithm>

#include "foundation/tables/system_infos.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "pools/materials/material_mgr.h"
#include "pools/scene/renderer_visibles.h"
#include "render/core/cameras.h"
#include "render/core/quorvel_engine.h"
#include "render/core/settings/pipeline_asset.h"
#include "render/particles/mesh_particle_renderer.h"

namespace Quorvel {
namespace {

using Flag = SRPEffectCore::CalcRenderingFlag;
using Reason = RendererVisibles::RenderingReason;

constexpr float kUnmoved = 9.99999944e-11f;
constexpr float kSlowSpeed = 0.1f;

bool Has(int32_t flags, int32_t bit) { return (flags & bit) != 0; }
void Put(int32_t& flags, int32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

/// Whether a renderer with this layer mask draws at the level.
bool PassesQuality(uint32_t mask, SRPQualityLevel level) {
  // Each lower level rejects one more bit, so a renderer dropped at one level stays dropped at the
  // levels below. A mask of 0x40 draws at Perfect and Good, but not at Normal or Low.
  switch (level) {
    case SRPQualityLevel::Perfect: return true;
    case SRPQualityLevel::Good: return (mask & 0x20) == 0;
    case SRPQualityLevel::Normal: return (mask & 0x60) == 0;
    case SRPQualityLevel::Low: return (mask & 0xE0) == 0;
  }
  return true;
}

QuorvelRenderPipelineAsset* Asset() { return QuorvelEngine::GetPipelineAsset(); }

}  // namespace

void SRPEffectCore::TryCreateRenderingFlags() {
  // Both lists are made together, so code that has tested renderingFlags may use
  // rendereringActives. The start value -1 has every bit set: a renderer passes each criterion
  // until that criterion clears its bit. An empty effect never gets the lists, hence the null
  // tests elsewhere.
  if (renderingFlags || cullingRendererList.empty()) return;
  renderingFlags = ListPool<int>::Get();
  renderingFlags->assign(cullingRendererList.size(), -1);
  rendereringActives = ListPool<bool>::Get();
  rendereringActives->assign(cullingRendererList.size(), true);
}

bool SRPEffectCore::CalcIsRendererActive(int index) const {
  if (!renderingFlags) return true;
  const int32_t f = FlagsInForce();
  const int32_t r = (*renderingFlags)[index];
  // A criterion counts only while its bit is in force. With 3 in force (quality and screen size),
  // a renderer whose ScreenSize bit is clear is off; with 1 in force the same renderer draws.
  // ForceRenderingOff looks at no renderer bit and switches off the whole effect.
  return !Has(f, Flag::ForceRenderingOff) && (!Has(f, Flag::ScreenSize) || Has(r, Flag::ScreenSize)) &&
         (!Has(f, Flag::QualityLod) || Has(r, Flag::QualityLod)) && (!Has(f, Flag::Quality) || Has(r, Flag::Quality)) &&
         (!Has(f, Flag::ParticleSize) || Has(r, Flag::ParticleSize));
}

int SRPEffectCore::UpdateRendererActive(int index) {
  Renderer* renderer = cullingRendererList[index].renderer.Get();
  if (!renderer) return 0;
  const bool active = CalcIsRendererActive(index);
  const int32_t f = FlagsInForce();
  const int32_t r = renderingFlags ? (*renderingFlags)[index] : -1;
  // Quality, size and a forced off stop the particle system; screen size and distance alone at
  // most pause it, so the simulation can go on from where it was when the camera comes back.
  const bool stop = !active && ((Has(f, Flag::Quality) && !Has(r, Flag::Quality)) || Has(f, Flag::ForceRenderingOff) ||
                                (Has(f, Flag::ParticleSize) && !Has(r, Flag::ParticleSize)));
  SetRenderActive(index, *renderer, active, stop);
  return 10;
}

void SRPEffectCore::SetRenderActive(int index, Renderer& renderer, bool active, bool stop) {
  if (!rendereringActives || (*rendereringActives)[index] == active) return;
  const int change = active ? 1 : -1;
  actParticleSystemCount += change;
  totalActParticleSystemCount += change;
  (*rendereringActives)[index] = active;
  RendererVisibles::SetForceRenderingOff(&renderer, !active, Reason::Culling);
  isNeedUpdateMatActState = true;
  ParticleSystem* system = renderer.GetObject().GetComponent<ParticleSystem>();
  if (!system) return;
  if (!stop) {
    // UpdateSimulationSpeed skips inactive renderers, so one that returns takes up the current
    // speed here.
    if (simulationSpeed > 0) system->main.simulationSpeed = simulationSpeed;
    const ParticleCullingMode mode = system->main.cullingMode;
    // Looping systems in Automatic mode and those in Pause mode are halted while hidden; the rest
    // are left running. Since stop is never true for an active renderer, a return after a Stop
    // also comes through here.
    if ((mode == ParticleCullingMode::Automatic && system->main.loop) || mode == ParticleCullingMode::Pause) {
      if (active) {
        system->Play(false);
      } else {
        system->Pause(false);
      }
    }
  } else if (!active) {
    system->Stop(false);
  }
}

int SRPEffectCore::SetQualityLevel(SRPQualityLevel level) {
  const int bias = Asset() ? Asset()->Modules().webGLEffect.qualityLodBias : 0;
  const auto biased = static_cast<SRPQualityLevel>(std::min(static_cast<int>(level) + bias, 3));
  if (biased == qualityLevel) return 0;
  qualityLevel = biased;
  // The level is kept but not applied while an override holds; SetOverrideQualityLevel applies it
  // when given a negative value.
  if (overrideQualityLevel >= 0) return 0;
  TryCreateRenderingFlags();
  usingCalcRenderingFlag |= Flag::Quality;
  return CalcRenderersQualityActive(qualityLevel, Flag::Quality);
}

int SRPEffectCore::CalcRenderersQualityActive(SRPQualityLevel level, int32_t criterion) {
  int cost = 0;
  for (int i = 0; i < CullingRendererCount(); ++i) {
    const Renderer* renderer = cullingRendererList[i].renderer.Get();
    if (!renderer) continue;
    // Quality and QualityLod share this mask test but keep separate bits, so lifting one does not
    // undo the other.
    if (renderingFlags) Put((*renderingFlags)[i], criterion, PassesQuality(renderer->renderingLayerMask, level));
    cost += UpdateRendererActive(i);
  }
  return cost;
}

void SRPEffectCore::SetOverrideQualityLevel(int v) {
  // Only a repeat of the stored override is ignored: returning while the override equals the level would keep an
  // override at Perfect for ever, and ignore every later change.
  if (v == overrideQualityLevel) return;
  overrideQualityLevel = v;
  TryCreateRenderingFlags();
  usingCalcRenderingFlag |= Flag::Quality;
  CalcRenderersQualityActive(v >= 0 ? static_cast<SRPQualityLevel>(std::min(v, 3)) : qualityLevel, Flag::Quality);
}

void SRPEffectCore::SetOverrideCalcRenderingFlag(int v) {
  if (v == overrideCalcRenderingFlag) return;
  // It replaces the whole of usingCalcRenderingFlag: 0 puts no criterion in force and so shows
  // every renderer, while a negative value goes back to the effect's own flags, which are kept up
  // to date underneath.
  overrideCalcRenderingFlag = v;
  TryCreateRenderingFlags();
  for (int i = 0; i < CullingRendererCount(); ++i) UpdateRendererActive(i);
}

void SRPEffectCore::SetForceRendereringOff(bool off) {
  Put(usingCalcRenderingFlag, Flag::ForceRenderingOff, off);
  if (activeState != ActiveState::Enable) return;
  TryCreateRenderingFlags();
  for (int i = 0; i < CullingRendererCount(); ++i) UpdateRendererActive(i);
}

void SRPEffectCore::DisableOptimizeInUI() {
  isUsingInUI = true;
  // This clears the bit itself, so ResumeOptimizeInUI does not bring a forced off back.
  SetForceRendereringOff(false);
  SetOverrideQualityLevel(0);
  SetOverrideCalcRenderingFlag(0);
}

void SRPEffectCore::ResumeOptimizeInUI() {
  isUsingInUI = false;
  // Quality goes first: the flag override of 0 from DisableOptimizeInUI still shows everything
  // while the bits are worked out, and the next call then applies all criteria in one step.
  SetOverrideQualityLevel(-1);
  SetOverrideCalcRenderingFlag(-1);
}

int SRPEffectCore::UpdateQualityLod(const EffectSetting& effectSetting, Vector3 cameraPos, SRPQualityLevel level) {
  if (activeState != ActiveState::Enable || !Has(cullingFlag, CullingFlag::QualityLod) || cullingRendererList.empty())
    return 0;
  const float distance = Distance(cameraPos, EffectTransform().Position());
  SRPQualityLevel base =
      overrideQualityLevel >= 0 ? static_cast<SRPQualityLevel>(std::min(overrideQualityLevel, 3)) : level;
  for (const EffectSetting::QualityLodItem& item : effectSetting.qualityLods) {
    // The first item that matches wins, so the asset's order matters. From Perfect, with items 50
    // Low and 20 Good in that order, a distance of 60 gives Low, 30 gives Good and 10 leaves
    // Perfect. An item never improves on the base level.
    if ((item.assetMask & assetMask) != 0 && item.distance < distance && item.QualityLevel > base) {
      base = item.QualityLevel;
      break;
    }
  }
  if (base == qualityLodLevel) return 1;
  TryCreateRenderingFlags();
  usingCalcRenderingFlag |= Flag::QualityLod;
  qualityLodLevel = base;
  return 1 + CalcRenderersQualityActive(base, Flag::QualityLod);
}

void SRPEffectCore::TryDisableQualityLod() {
  qualityLodLevel = SRPQualityLevel::Perfect;
  // Taken out of force before the loop, so that the bits cleared there hide nothing unless an
  // override asks for them, and renderers held back only by distance return. With qualityLodLevel
  // at Perfect, the next worse level writes the bits afresh.
  usingCalcRenderingFlag &= ~Flag::QualityLod;
  if (!renderingFlags) return;
  for (int i = 0; i < CullingRendererCount(); ++i) {
    (*renderingFlags)[i] &= ~Flag::QualityLod;
    UpdateRendererActive(i);
  }
}

void SRPEffectCore::CalcCullingSetting(const EffectSetting& setting, float& near, float& size) {
  for (const EffectSetting::CullingItem& item : setting.cullings) {
    if ((item.assetMask & assetMask) != 0) {
      defaultCullingNear = item.cullingNear;
      defaultCullingSize = item.screenSizeCulling;
      break;
    }
  }
  // The effect's own value wins when above 0: with an item's 30, a cullingNear of 12 gives 12 and
  // 0 gives 30.
  near = cullingNear > 0 ? cullingNear : defaultCullingNear;
  size = screenSizeCulling > 0 ? screenSizeCulling : defaultCullingSize;
}

bool SRPEffectCore::IsCanEnableCulling() const {
  return activeState == ActiveState::Enable && Has(cullingFlag, CullingFlag::ScreenSize) &&
         !cullingRendererList.empty();
}

void SRPEffectCore::CullingBox(const RenderCullingItem& item, Vector3& center, Vector3& extents) const {
  Renderer& renderer = *item.renderer.Get();
  center = renderer.WorldBounds().center;
  // Half the edge, scaled per axis: size 4 at scale (2, 1, 1) gives extents (4, 2, 2). The
  // renderer must exist; both callers test for it.
  extents = renderer.GetTransform().WorldScale() * (item.size * 0.5f);
}

int SRPEffectCore::TryEnableScreenSizeCulling(const EffectSetting& effectSetting) {
  if (!std::exchange(isDirtyScreenSizeCulling, false)) return 0;
  const bool possible = IsCanEnableCulling();
  // Old slots go back before new ones are taken. The renderers are reset here only if culling is
  // not possible; otherwise the loop below does it.
  int cost = 1 + TryDisableScreenSizeCulling(!possible);
  if (!possible) return cost;
  float near = 0, size = 0;
  CalcCullingSetting(effectSetting, near, size);
  TryCreateRenderingFlags();
  cullingIds = ListPool<int>::Get();
  cullingRenderers = ListPool<int>::Get();
  for (int i = 0; i < CullingRendererCount(); ++i) {
    if (renderingFlags) (*renderingFlags)[i] |= Flag::ScreenSize;
    cost += UpdateRendererActive(i);
    if (!cullingRendererList[i].renderer) {
      cost += 1;
      continue;
    }
    Vector3 center, extents;
    CullingBox(cullingRendererList[i], center, extents);
    // The index i comes back as the parameter of OnCullingInvoke. It is also kept in
    // cullingRenderers, because missing renderers take no slot: with the second of three gone,
    // entry 1 of cullingIds belongs to renderer 2.
    cullingIds->push_back(WebGLBoundsCullings::Instance().AddCullingBounds(center, extents, near, size, this, i));
    cullingRenderers->push_back(i);
    cost += 100;
  }
  if (!cullingIds->empty()) usingCalcRenderingFlag |= Flag::ScreenSize;
  return cost;
}

int SRPEffectCore::TryCalcBounds(const EffectSetting& effectCullingSetting) {
  if (!cullingIds || !IsCanEnableCulling()) return 0;
  const Transform& transform = EffectTransform();
  const Vector3 position = transform.Position();
  const Vector3 scale = transform.WorldScale();
  if (SquaredLength(position - oldPositionWS) < kUnmoved && SquaredLength(scale - oldScaleWS) < kUnmoved) return 5;
  oldPositionWS = position;
  oldScaleWS = scale;
  float near = 0, size = 0;
  CalcCullingSetting(effectCullingSetting, near, size);
  int cost = 10;
  // Each slot follows the renderer it was taken for; a renderer destroyed since keeps its last box.
  for (size_t slot = 0; slot < cullingIds->size(); ++slot) {
    const int index = (*cullingRenderers)[slot];
    if (index >= CullingRendererCount() || !cullingRendererList[index].renderer) continue;
    Vector3 center, extents;
    CullingBox(cullingRendererList[index], center, extents);
    WebGLBoundsCullings::Instance().UpdateCullingBounds((*cullingIds)[slot], center, extents, near, size);
    cost += 100;
  }
  return cost;
}

int SRPEffectCore::TryDisableScreenSizeCulling(bool isResetRender) {
  usingCalcRenderingFlag &= ~Flag::ScreenSize;
  if (!cullingIds) return 0;
  int cost = 1;
  // Every slot goes, also one whose renderer is gone: a slot left behind would still name this effect.
  for (size_t slot = 0; slot < cullingIds->size(); ++slot) {
    WebGLBoundsCullings::Instance().RemoveCullingBounds((*cullingIds)[slot]);
    if (isResetRender) cost += SetRendererCullingState((*cullingRenderers)[slot], true);
  }
  cullingIds.reset();
  cullingRenderers.reset();
  return cost;
}

int SRPEffectCore::SetRendererCullingState(int index, bool active) {
  if (index < 0 || index >= CullingRendererCount() || !cullingRendererList[index].renderer) return 1;
  if (renderingFlags) Put((*renderingFlags)[index], Flag::ScreenSize, active);
  return UpdateRendererActive(index);
}

void SRPEffectCore::CalcPartilceAvageSize() {
  QuorvelRenderPipelineAsset* asset = Asset();
  if (!asset || !Has(cullingFlag, CullingFlag::ParticleAvageSize)) return;
  const auto& settings = asset->Modules().webGLEffect;
  if (!settings.useParticleAvageSizeCulling || CullingRendererCount() <= settings.avageSizeCountLimit) return;
  float sum = 0;
  int counted = 0;
  for (const RenderCullingItem& item : cullingRendererList) {
    // Large sizes are left out of the average but still tested against it. With a limit of 20 and
    // avageSizePercent 1, sizes 2, 4, 6 and 40 average 4, so only the 2 is dropped.
    if (item.size < static_cast<float>(settings.avageSizeCalceSizeLimit)) sum += item.size, ++counted;
  }
  if (counted == 0) return;
  TryCreateRenderingFlags();
  usingCalcRenderingFlag |= Flag::ParticleSize;
  const float threshold = sum / static_cast<float>(counted) * settings.avageSizePercent;
  for (int i = 0; i < CullingRendererCount(); ++i) {
    Put((*renderingFlags)[i], Flag::ParticleSize, cullingRendererList[i].size >= threshold);
    UpdateRendererActive(i);
  }
}

void SRPEffectCore::ResetMaterialStates() {
  if (!HasMaterialAttach() || cullingRendererList.empty()) return;
  if (materialActiveStates) std::ranges::fill(*materialActiveStates, MaterialActiveState::None);
  isNeedUpdateMatActState = true;
  if (Effects::isUseLodTexture) {
    // With LOD textures each renderer stays hidden until UpdateMaterialStates finds its material
    // ready.
    for (const RenderCullingItem& item : cullingRendererList)
      RendererVisibles::SetForceRenderingOff(item.renderer.Get(), true, Reason::Material);
  } else {
    UpdateMaterialStates();
  }
}

void SRPEffectCore::UpdateMaterialStates() {
  if (!HasMaterialAttach() || cullingRendererList.empty() || !isNeedUpdateMatActState) return;
  if (!materialActiveStates) {
    materialActiveStates = ContainerPool<std::vector<MaterialActiveState>>::Get();
    materialActiveStates->assign(cullingRendererList.size(), MaterialActiveState::None);
  }
  const bool isUseLod = Effects::isUseLodTexture && !isUsingInUI && !Has(assetMask, AssetMaskFlag::UI);
  int loaded = 0;
  for (int i = 0; i < CullingRendererCount(); ++i) {
    Renderer* renderer = cullingRendererList[i].renderer.Get();
    if (!renderer) continue;
    Material* material = MaterialMgr::Instance().GetSharedMaterial(renderer);
    MaterialActiveState& state = (*materialActiveStates)[i];
    const bool active = CalcIsRendererActive(i);
    // The two steps are not exclusive: a material enabled here and ready at once is shown in the
    // same pass. One still loading keeps its renderer off and is asked again at the next Update.
    if (active && (state == MaterialActiveState::None || state == MaterialActiveState::Disable)) {
      EnableMaterial(material, isUseLod);
      state = MaterialActiveState::EnableAndLoading;
    }
    if (active && state == MaterialActiveState::EnableAndLoading) {
      const bool ready = IsMaterialCanRendering(material);
      RendererVisibles::SetForceRenderingOff(renderer, !ready, Reason::Material);
      if (ready) state = MaterialActiveState::EnableAndLoaded;
    } else if (!active &&
               (state == MaterialActiveState::EnableAndLoading || state == MaterialActiveState::EnableAndLoaded)) {
      DisableMaterial(material);
      state = MaterialActiveState::Disable;
    }
    loaded += state == MaterialActiveState::EnableAndLoaded;
  }
  // Inactive and missing renderers do not count as loaded, so with one of five culled the pass
  // reaches 4 and runs again at each Update.
  if (loaded >= CullingRendererCount()) isNeedUpdateMatActState = false;
}

void SRPEffectCore::UpdateSimulationSpeed() {
  // A speed of 0 means that Awake left the feature off. The test of renderingFlags also covers
  // rendereringActives, used below.
  if (simulationSpeed <= 0 || !renderingFlags) return;
  float target = Has(assetMask, AssetMaskFlag::UI) || isUsingInUI || Cameras::IsMainCameraEnable() ? 1 : kSlowSpeed;
  if (Effects::Instance().isDynamicSimulationSpeedOff) target = 1;
  if (target == simulationSpeed) return;
  simulationSpeed = target;
  for (int i = 0; i < CullingRendererCount(); ++i) {
    Renderer* renderer = cullingRendererList[i].renderer.Get();
    if (!renderer || !(*rendereringActives)[i]) continue;
    if (auto* system = renderer->GetObject().GetComponent<ParticleSystem>()) {
      system->main.simulationSpeed = target;
    } else if (auto* particle = renderer->GetObject().GetComponent<Particle::MeshParticleRenderer>()) {
      particle->simulationSpeed = target;
    }
  }
}

int SRPEffectCore::UpdateRendererOrder(int startOrder) {
  // The shift is added to the present order, so it may happen only once: order 3 with a start of
  // 100 becomes 103, and a second pass would make it 203.
  if (isRenderOrdered || cullingRendererList.empty()) return 0;
  isRenderOrdered = true;
  int shifted = 0;
  for (const RenderCullingItem& item : cullingRendererList) {
    if (Renderer* renderer = item.renderer.Get()) renderer->sortingOrder += startOrder, ++shifted;
  }
  return shifted;
}

void SRPEffectCore::Awake() {
  totalParticleSystemCount += CullingRendererCount();
  QuorvelRenderPipelineAsset* asset = Asset();
  if (SystemInfos::GetIsAssetBundle() && asset && asset->Modules().webGLEffect.useDynaimcSimulationSpeed)
    simulationSpeed = 1;
  for (const RenderCullingItem& item : cullingRendererList)
    Renderers::Add(item.renderer.Get(), Renderers::RendererTag::Effect);
}

void SRPEffectCore::Enable() {
  const bool first = activeState == ActiveState::None;
  activeState = ActiveState::Enable;
  if (first) {
    // Set before SetQualityLevel and CalcPartilceAvageSize, as SetRenderActive takes each renderer
    // they hide off both counts.
    actParticleSystemCount = CullingRendererCount();
    totalActParticleSystemCount += actParticleSystemCount;
    if (!Has(assetMask, AssetMaskFlag::UI)) {
      Effects::Instance().AddEffect(*this);
      if (QuorvelRenderPipelineAsset* asset = Asset()) SetQualityLevel(asset->quality.qualityLevel);
      CalcPartilceAvageSize();
    }
  } else {
    // Gives back the share that Disable took out: with 5 renderers of which 2 are hidden, 3 leave
    // and 3 return.
    totalActParticleSystemCount += actParticleSystemCount;
  }
  isDirtyScreenSizeCulling = true;
  Effects::Instance().OnEffectEnable(*this);
  ResetMaterialStates();
}

void SRPEffectCore::Update() {
  UpdateSimulationSpeed();
  if (isNeedUpdateMatActState) UpdateMaterialStates();
}

void SRPEffectCore::Disable() {
  activeState = ActiveState::Disable;
  isDirtyScreenSizeCulling = true;
  Effects::Instance().OnEffectDisable(*this);
  totalActParticleSystemCount -= actParticleSystemCount;
}

void SRPEffectCore::Destroy() {
  totalParticleSystemCount -= CullingRendererCount();
  for (const RenderCullingItem& item : cullingRendererList) {
    Renderers::Remove(item.renderer);
    RendererVisibles::UnRegister(item.renderer);
  }
  Effects::Instance().OnEffectDestroy(*this);
  Effects::Instance().RemoveEffect(*this);
  // The slots name this effect as their observer, so they must go before it does. The renderers
  // are not shown again.
  TryDisableScreenSizeCulling(false);
  cullingIds.reset();
  cullingRenderers.reset();
  renderingFlags.reset();
  rendereringActives.reset();
  materialActiveStates.reset();
}

// The lists are dropped without returning culling slots or touching the static totals, so Destroy
// must have run first.
void SRPEffectCore::ResetState() {
  assetMask = AssetMaskFlag::Default;
  cullingFlag = CullingFlag::ScreenSize | CullingFlag::QualityLod | CullingFlag::ParticleAvageSize;
  cullingNear = screenSizeCulling = 0;
  overdraw = actParticleSystemCount = 0;
  defaultCullingNear = defaultCullingSize = 0;
  cullingRendererList.clear();
  activeState = ActiveState::None;
  isDirtyScreenSizeCulling = false;
  oldPositionWS = oldScaleWS = {};
  isRenderOrdered = false;
  qualityLevel = qualityLodLevel = SRPQualityLevel::Perfect;
  overrideQualityLevel = overrideCalcRenderingFlag = -1;
  usingCalcRenderingFlag = 0;
  isNeedUpdateMatActState = true;
  isUsingInUI = false;
  simulationSpeed = 0;
  cullingIds.reset();
  cullingRenderers.reset();
  renderingFlags.reset();
  rendereringActives.reset();
  materialActiveStates.reset();
}

}  // namespace Quorvel
