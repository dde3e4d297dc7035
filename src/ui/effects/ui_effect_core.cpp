/*
 * Keeps a list of an effect's renderers and applies the window's state to them, mostly through
 * property blocks rather than by changing materials. Renderers have to be taken first, because
 * clip, fade, depth and stencil calls only walk the list as it stands and are not replayed for
 * later arrivals. Sorting uses a second list, built on demand from the first and emptied whenever
 * a renderer is added. ForgetAll ends the cycle by giving back the blocks and materials before it
 * empties the lists.
 */
#include "ui/effects/ui_effect_core.h"

#include <algorithm>
#include <cmath>

#include "foundation/tables/game_layers.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/materials/material_datas.h"
#include "pools/materials/material_mgr.h"
#include "pools/scene/material_property_blocks.h"
#include "render/modules/keyword_table.h"
#include "render/modules/srp_effect_core.h"
#include "ui/models/ui3d_model_core.h"

namespace Quorvel {
namespace {

// Added to a renderer's own order to form its sort key, so -5 becomes 59995. The same amount goes
// on each key, which leaves the relative order unchanged.
constexpr int kOrderKeyOffset = 60000;
constexpr int kAssetMaskUI = 2;
constexpr float kZTestAlways = 8;
using Ids = MaterialPropertyBlocks::ShaderID;

// Ties a property block id to the mask material's property of the same meaning and to the value
// ResetStencil writes. The id is held by address, so it is read at each write and not when the
// table is built.
struct StencilProperty {
  int* id;
  std::string_view name;
  int neutral;
};
const StencilProperty kStencil[] = {{&Ids::stencilComp, "_StencilComp", 8},
                                    {&Ids::stencil, "_Stencil", 0},
                                    {&Ids::stencilOp, "_StencilOp", 0},
                                    {&Ids::stencilWriteMask, "_StencilWriteMask", 255},
                                    {&Ids::stencilReadMask, "_StencilReadMask", 255},
                                    {&Ids::stencilRea_ColorMaskdMask, "_StencilRea_ColorMaskdMask", 15}};

}  // namespace

void UIEffectCore::TakeEffectRenderers(SRPEffectCore& effect, std::string_view name) {
  effect.SetAssetMaskFlag(kAssetMaskUI);
  for (const SRPEffectCore::RenderCullingItem& item : effect.cullingRendererList) {
    if (Renderer* renderer = item.renderer.Get()) {
      TakeRenderer(*renderer);
    } else {
      Log::Error("[UIEffect] Awake出错，需要重新提取SRPEffect, {0}", name);
    }
  }
}

void UIEffectCore::TakeRenderersBelow(SceneObject& object) {
  for (Renderer* renderer : object.GetComponentsInChildren<Renderer>(true)) TakeRenderer(*renderer);
}

void UIEffectCore::TakeRenderer(Renderer& renderer) {
  // The effect's culling list may name a renderer twice; a second item would record it again and
  // give it two places in the numbering.
  if (std::ranges::any_of(items_, [&](const Item& item) { return item.renderer == Ref(&renderer); })) return;
  renderer.GetObject().SetLayer(GameLayers::UIEffect1());
  // The order is recorded now, before SetOverrideOrder renumbers the renderer, so later rankings
  // still rest on the order it came with.
  items_.push_back({&renderer, {}, renderer.sortingOrder, renderer.sortingOrder + kOrderKeyOffset, false});
  // Forces the next SetOverrideOrder to rebuild its ranking with this renderer in it.
  sortOrderList_.clear();
}

int UIEffectCore::SetOverrideOrder(int order, int maxOrder) {
  if (sortOrderList_.empty()) {
    for (const Item& item : items_) sortOrderList_.push_back({item.renderer, item.order});
    // Stable, so equal keys keep the order in which they were taken: 60000, 59990, 60000 gives the
    // second renderer, then the first, then the third.
    std::ranges::stable_sort(sortOrderList_, {}, &OrderedRenderer::order);
  }
  if (sortOrderList_.empty()) return 0;
  const bool isFixed = overrideSortingOrder > 0;
  // The limit passed on is one below maxOrder, so a maxOrder of 100 hands over 99. A fixed order
  // replaces the group's start but keeps the same limit and offset.
  const int steps =
      NumberSortingOrders(sortOrderList_, isFixed ? overrideSortingOrder : order, maxOrder - 1, orderOffset);
  return isFixed ? 0 : steps;
}

// May be called again each time the rectangle moves: the keyword and the material clone are set up
// on the first call only, the rectangle is written on every one.
void UIEffectCore::EnableClip(Vector4 screenRect) {
  const std::optional<int32_t> mask = OptimizeShaderKeywordAsset::TryGetMask("Mask_ClipRect");
  for (Item& item : items_) {
    Renderer* renderer = item.renderer.Get();
    // Without a keyword mask the item stays unmarked, so a later call tries again and DisableClip
    // has nothing to undo.
    if (!renderer || !mask) continue;
    if (!item.isClipRect) {
      item.isClipRect = true;
      MaterialPropertyBlocks::SetPropertyBlockInt(renderer, Ids::postEffectType, *mask, false);
      // Only the material table's materials have keyword clones; the others clip through the block alone.
      if (!item.clonedMaterial && MaterialDatas::IsSharedMaterial(renderer->SharedMaterial()))
        item.clonedMaterial = MaterialMgr::Instance().GetSharedKeywordClonedMaterial(renderer, "ENABLE_POST_EFFECT");
    }
    MaterialPropertyBlocks::SetPropertyBlockVector(renderer, Ids::clipRect, screenRect.x, screenRect.y, screenRect.z,
                                                   screenRect.w, false);
  }
}

void UIEffectCore::DisableClip() {
  for (Item& item : items_) {
    Renderer* renderer = item.renderer.Get();
    if (!item.isClipRect || !renderer) continue;
    // Clearing the mark makes the next EnableClip write the keyword and look for a clone again.
    item.isClipRect = false;
    MaterialPropertyBlocks::SetPropertyBlockInt(renderer, Ids::postEffectType, 0, false);
    if (item.clonedMaterial) {
      item.clonedMaterial = nullptr;
      MaterialMgr::Instance().ResumeSharedMaterials(renderer);
    }
    MaterialPropertyBlocks::SetPropertyBlockVector(renderer, Ids::clipRect, 0, 0, 0, 0, false);
  }
}

void UIEffectCore::ApplyAlpha(float alpha) {
  // The stored alpha starts at 1, so a first call with 1 writes nothing.
  if (alpha == canvasGroupAlpha) return;
  canvasGroupAlpha = alpha;
  for (const Item& item : items_) {
    MaterialPropertyBlocks::SetPropertyBlockFloat(item.renderer.Get(), Ids::alphaMultiplier, alpha, false);
  }
}

void UIEffectCore::SetZTestOff() {
  for (const Item& item : items_) {
    MaterialPropertyBlocks::SetPropertyBlockFloat(item.renderer.Get(), Ids::zTest, kZTestAlways, false);
  }
}

void UIEffectCore::CopyStencil(const Material& maskMaterial) {
  for (const Item& item : items_) {
    for (const StencilProperty& property : kStencil) {
      // A property the mask's material lacks keeps whatever value the renderer's block already
      // has.
      if (!maskMaterial.HasProperty(property.name)) continue;
      // The material stores floats but the block takes an integer; rounding turns 2.9999 into 3,
      // where a plain cast would give 2.
      const int value = static_cast<int>(std::lround(maskMaterial.GetFloat(property.name)));
      MaterialPropertyBlocks::SetPropertyBlockInt(item.renderer.Get(), *property.id, value, false);
    }
  }
}

void UIEffectCore::ResetStencil() {
  for (const Item& item : items_) {
    for (const StencilProperty& property : kStencil) {
      MaterialPropertyBlocks::SetPropertyBlockInt(item.renderer.Get(), *property.id, property.neutral, false);
    }
  }
}

void UIEffectCore::SetCulled(SceneObject& object, bool culled) {
  // Every particle system below, whether or not the effect's list holds its renderer.
  for (ParticleSystem* system : object.GetComponentsInChildren<ParticleSystem>(false)) {
    if (auto* renderer = system->GetObject().GetComponent<ParticleSystemRenderer>()) renderer->SetEnabled(!culled);
  }
  // Covers what the search above passes over: taken renderers on inactive objects and those that
  // belong to no particle system.
  for (const Item& item : items_) {
    if (Renderer* renderer = item.renderer.Get()) renderer->SetEnabled(!culled);
  }
}

void UIEffectCore::ForgetAll() {
  for (const Item& item : items_) {
    // Runs for destroyed renderers too, since it takes the reference itself; only a living
    // renderer can get its shared materials back.
    MaterialPropertyBlocks::UnRegister(item.renderer);
    Renderer* renderer = item.renderer.Get();
    if (item.clonedMaterial && renderer) MaterialMgr::Instance().ResumeSharedMaterials(renderer);
  }
  items_.clear();
  sortOrderList_.clear();
  particleSystems_.clear();
  hasParticleSystems_ = false;
}

void UIEffectCore::UpdateInTimeScaleZero(SceneObject& object, float now, float timeScale) {
  // A flag and not a test for an empty list, so an effect without particle systems is not searched
  // again every frame.
  if (!hasParticleSystems_) {
    hasParticleSystems_ = true;
    for (ParticleSystem* system : object.GetComponentsInChildren<ParticleSystem>(true))
      particleSystems_.emplace_back(system);
  }
  // Measured before the time scale is checked, so running frames keep the clock current. After
  // calls at 10.00 and 10.02 with time running, a stop at 10.04 steps the particles by 0.02, not
  // by all the time since they were last stepped here.
  deltaTime = now - timeAtLastFrame;
  timeAtLastFrame = now;
  if (std::abs(timeScale) >= 1e-6f) return;
  for (const Ref<ParticleSystem>& ref : particleSystems_) {
    ParticleSystem* system = ref.Get();
    if (!system) continue;
    system->Simulate(deltaTime, false, false);
    system->Play(false);
  }
}

Vector4 UIEffectCore::ScreenRect(const Rect& rect, const Transform& root, const Camera& camera) {
  return UI3DModelCore::ScreenRect(rect, root, camera);
}

}  // namespace Quorvel
