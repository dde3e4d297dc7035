/*
 * Sets shader values on renderers through pooled property blocks, and lets effects made from one
 * template share values. The setters write into a renderer's block and mark the renderer dirty;
 * OnPipelineMonitorRenderBegin hands the dirty blocks over and starts a new round of shared
 * values. Effects queue up in OnEffectAwake and are grouped in Update, which gives their renderers
 * the block ids that sharing goes by. The tables live in one static State, so entries stay until
 * UnRegister, OnEffectDestroy or OnGameStop removes them.
 */
#include "pools/scene/material_property_blocks.h"

#include <unordered_map>
#include <unordered_set>

#include "entity/creation/game_objects.h"
#include "foundation/containers/object_pool.h"
#include "platform/graphics/resources/property_block.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"

namespace Quorvel {
namespace {

constexpr size_t kExpectedMaxCount = 10000;

/// The values set under one block id in this frame, by property id.
struct SharedPropertyBlockItem {
  // Taken from the first renderer that asks under the id; the values here serve only renderers
  // drawn at that same order.
  int32_t sortingOrder = 0;
  std::unordered_map<int, int32_t> intPropertysDic;
  std::unordered_map<int, float> floatPropertysDic;
  std::unordered_map<int, Vector4> vectorPropertysDic;
  std::unordered_map<int, Color> colorPropertysDic;

  void Clear() {
    sortingOrder = 0;
    intPropertysDic.clear();
    floatPropertysDic.clear();
    vectorPropertysDic.clear();
    colorPropertysDic.clear();
  }
};

// The effects of one template. The id is the first of a run with one id for each culling renderer,
// and the count tells when the last effect has left.
struct GroupItem {
  int32_t groupId = 0;
  int32_t effectCount = 0;
};

/// The template of a grouped effect, and whether this effect is counted in its group.
struct EffectEntry {
  Ref<SceneObject> prefab;
  bool isCounted = false;
};

struct State {
  ObjectPool<MaterialPropertyBlock> propertyBlockPool{[](MaterialPropertyBlock& block) { block.Clear(); }};
  ObjectPool<SharedPropertyBlockItem> sharedPropertyBlockItemObjPool{
      [](SharedPropertyBlockItem& item) { item.Clear(); }};
  ObjectPool<GroupItem> groupItemObjPool{[](GroupItem& item) { item = {}; }};
  // Effects that have awoken but are not grouped yet; Update empties it.
  std::vector<Ref<Component>> waitGroupEffectSet;
  std::unordered_map<Ref<SceneObject>, GroupItem*> groupIdDic;
  // Keeps the answer for each template, so that its renderers are not searched again for each new
  // effect. It goes when the last effect of the group does.
  std::unordered_map<Ref<SceneObject>, bool> isCanUseSharedBlockDic;
  std::unordered_map<Ref<Component>, EffectEntry> effectPrefabDic;
  std::unordered_map<Ref<Renderer>, int32_t> rendererBlockIdDic;
  std::unordered_map<int32_t, SharedPropertyBlockItem*> sharedPropertyBlockDic;
  // The first id that no group has taken yet. It only grows until OnGameStop, so a group made anew
  // never meets ids left over from an earlier one.
  int32_t incGroupId = 0;
  // Stays without values; a renderer gets it in place of its own block when it is unregistered.
  MaterialPropertyBlock emptyPropertyBlock;
  std::unordered_map<Ref<Renderer>, MaterialPropertyBlock*> propertyBlockDic;
  std::unordered_set<Ref<Renderer>> dirtyRenderers;
  bool isWarmingLog = true;
};

State& S() {
  static State state;
  return state;
}

// Null when the component is gone or is no such effect, since a dynamic_cast of a null pointer
// gives null.
IPropertyBlockEffect* EffectOf(Ref<Component> component) {
  return dynamic_cast<IPropertyBlockEffect*>(component.Get());
}

MaterialPropertyBlock& GetOrNewMaterialPropertyBlock(Renderer& renderer) {
  State& s = S();
  // A reference into the table: a renderer seen for the first time gets a null entry here, which
  // is filled from the pool below.
  MaterialPropertyBlock*& block = s.propertyBlockDic[&renderer];
  if (!block) {
    block = s.propertyBlockPool.Get();
    // Reports once, at the 10001st block, and then stays quiet until OnGameStop sets the flag
    // again.
    if (s.propertyBlockDic.size() > kExpectedMaxCount && std::exchange(s.isWarmingLog, false)) {
      Log::Error("[MaterialPropertyBlocks] GetOrNewMaterialPropertyBlock, 数量超过预期值10000，可能已经泄漏！{}",
                 s.propertyBlockDic.size());
    }
  }
  return *block;
}

// Finds the shared values for the renderer's block id, and makes them for the first renderer that
// asks in a round. If that one is drawn at order 5, another of the same id at order 7 gets null
// and keeps its own values. Null also comes back for a renderer that belongs to no group.
SharedPropertyBlockItem* TryGetSharedPropertyBlockItem(Renderer& renderer) {
  State& s = S();
  const auto id = s.rendererBlockIdDic.find(&renderer);
  if (id == s.rendererBlockIdDic.end()) return nullptr;
  SharedPropertyBlockItem*& item = s.sharedPropertyBlockDic[id->second];
  if (!item) {
    item = s.sharedPropertyBlockItemObjPool.Get();
    item->sortingOrder = renderer.sortingOrder;
  }
  // Renderers of one id drawn at different sorting orders keep their own values.
  return item->sortingOrder == renderer.sortingOrder ? item : nullptr;
}

/// The value that the renderer gets: the first one set under its shared id in this frame, or its own.
template <class Value>
Value Shared(Renderer& renderer, int propertyId, Value value, bool isShared,
             std::unordered_map<int, Value> SharedPropertyBlockItem::*values) {
  if (!isShared || !MaterialPropertyBlocks::isUseSharedProperytBlock) return value;
  SharedPropertyBlockItem* item = TryGetSharedPropertyBlockItem(renderer);
  if (!item) return value;
  // try_emplace leaves an existing value alone. If the first renderer of an id sets 0.5 and the
  // next one 0.8, both blocks receive 0.5, and the 0.8 is dropped.
  return (item->*values).try_emplace(propertyId, value).first->second;
}

// The common start of the setters. Marking the renderer dirty is what gets its block handed over
// at the next render begin; null tells the setter to do nothing.
MaterialPropertyBlock* Prepare(Renderer* renderer) {
  if (!renderer || renderer->IsDestroyed()) return nullptr;
  S().dirtyRenderers.insert(renderer);
  return &GetOrNewMaterialPropertyBlock(*renderer);
}

// A template can share only if none of its culling renderers sits on a particle system or particle
// that plays once, as effects started at different times would then need different values. Without
// a template or an effect component the answer is no, and it is not cached.
bool CalcIsCanUseSharedPropertyBlock(SceneObject* prefab) {
  if (!prefab) return false;
  State& s = S();
  if (const auto cached = s.isCanUseSharedBlockDic.find(prefab); cached != s.isCanUseSharedBlockDic.end())
    return cached->second;
  const IPropertyBlockEffect* effect = prefab->GetComponent<IPropertyBlockEffect>();
  if (!effect) return false;
  bool canShare = true;
  for (int i = 0; i < effect->CullingRendererCount() && canShare; ++i) {
    const Renderer* renderer = effect->CullingRenderer(i);
    if (!renderer) continue;
    if (const auto* system = renderer->GetObject().GetComponent<ParticleSystem>(); system && !system->main.loop)
      canShare = false;
    if (const auto* particle = renderer->GetObject().GetComponent<IParticleLoop>(); particle && !particle->IsLoop())
      canShare = false;
  }
  s.isCanUseSharedBlockDic[prefab] = canShare;
  return canShare;
}

// Puts an effect into the group of its template, and gives its renderers ids by position. If the
// first template has three renderers, they get 0, 1 and 2, and the next group starts at 3. The
// second renderer of each effect of the first template thus has id 1, and these share their
// values.
void CalcEffectGroup(Ref<Component> component) {
  IPropertyBlockEffect* effect = EffectOf(component);
  if (!effect) return;
  State& s = S();
  // The entry is kept even for an effect that cannot share, so its template is looked up once;
  // OnEffectDestroy removes it.
  auto [place, isNew] = s.effectPrefabDic.try_emplace(component);
  EffectEntry& entry = place->second;
  if (isNew) entry.prefab = GameObjects::TryGetGoPrefab(&component->GetObject());
  SceneObject* prefab = entry.prefab.Get();
  // An effect counts once however often it was queued; a second count would keep the group alive
  // after its last effect.
  if (entry.isCounted || !prefab || !CalcIsCanUseSharedPropertyBlock(prefab)) return;
  GroupItem*& group = s.groupIdDic[prefab];
  if (!group) {
    group = s.groupItemObjPool.Get();
    group->groupId = s.incGroupId;
    // Reserves the run by the first effect's renderer count. Later effects of the template must
    // not report more, or their ids would run into the next group's.
    s.incGroupId += effect->CullingRendererCount();
  }
  ++group->effectCount;
  entry.isCounted = true;
  for (int i = 0; i < effect->CullingRendererCount(); ++i) {
    // A missing renderer leaves its id unused, so the others keep the same positions in each
    // effect.
    if (Renderer* renderer = effect->CullingRenderer(i)) s.rendererBlockIdDic[renderer] = group->groupId + i;
  }
}

}  // namespace

// Looked up by name once, at static initialization. Callers pass these numbers to the setters,
// which turn them back with FromNumber.
int MaterialPropertyBlocks::ShaderID::zTest = PropertyId("_ZTest").Number();
int MaterialPropertyBlocks::ShaderID::stencilComp = PropertyId("_StencilComp").Number();
int MaterialPropertyBlocks::ShaderID::stencil = PropertyId("_Stencil").Number();
int MaterialPropertyBlocks::ShaderID::stencilOp = PropertyId("_StencilOp").Number();
int MaterialPropertyBlocks::ShaderID::stencilWriteMask = PropertyId("_StencilWriteMask").Number();
int MaterialPropertyBlocks::ShaderID::stencilReadMask = PropertyId("_StencilReadMask").Number();
int MaterialPropertyBlocks::ShaderID::stencilRea_ColorMaskdMask = PropertyId("_StencilRea_ColorMaskdMask").Number();
int MaterialPropertyBlocks::ShaderID::clipRect = PropertyId("_ClipRect").Number();
int MaterialPropertyBlocks::ShaderID::alphaMultiplier = PropertyId("_AlphaMultiplier").Number();
int MaterialPropertyBlocks::ShaderID::postEffectType = PropertyId("_PostEffectType").Number();

// Like the three setters below, it changes only the renderer's block, and the renderer sees the
// value at the next render begin. With isShared, the value written may be the one that another
// renderer of the same id set first.
void MaterialPropertyBlocks::SetPropertyBlockColor(Renderer* renderer, int propertyId, float r, float g, float b,
                                                   float a, bool isShared) {
  MaterialPropertyBlock* block = Prepare(renderer);
  if (!block) return;
  block->SetColor(PropertyId::FromNumber(propertyId), Shared(*renderer, propertyId, Color{r, g, b, a}, isShared,
                                                             &SharedPropertyBlockItem::colorPropertysDic));
}

void MaterialPropertyBlocks::SetPropertyBlockVector(Renderer* renderer, int propertyId, float x, float y, float z,
                                                    float w, bool isShared) {
  MaterialPropertyBlock* block = Prepare(renderer);
  if (!block) return;
  block->SetVector(PropertyId::FromNumber(propertyId), Shared(*renderer, propertyId, Vector4{x, y, z, w}, isShared,
                                                              &SharedPropertyBlockItem::vectorPropertysDic));
}

void MaterialPropertyBlocks::SetPropertyBlockFloat(Renderer* renderer, int propertyId, float value, bool isShared) {
  MaterialPropertyBlock* block = Prepare(renderer);
  if (!block) return;
  block->SetFloat(PropertyId::FromNumber(propertyId),
                  Shared(*renderer, propertyId, value, isShared, &SharedPropertyBlockItem::floatPropertysDic));
}

void MaterialPropertyBlocks::SetPropertyBlockInt(Renderer* renderer, int propertyId, int32_t value, bool isShared) {
  MaterialPropertyBlock* block = Prepare(renderer);
  if (!block) return;
  block->SetInt(PropertyId::FromNumber(propertyId),
                Shared(*renderer, propertyId, value, isShared, &SharedPropertyBlockItem::intPropertysDic));
}

// Takes a Ref so that a renderer already destroyed can still be removed from the tables, which are
// keyed by it.
void MaterialPropertyBlocks::UnRegister(Ref<Renderer> renderer) {
  State& s = S();
  s.dirtyRenderers.erase(renderer);
  s.rendererBlockIdDic.erase(renderer);
  const auto found = s.propertyBlockDic.find(renderer);
  if (found == s.propertyBlockDic.end()) return;
  // The renderer lets go of the block before it returns to the pool, where another renderer may
  // get it.
  if (Renderer* alive = renderer.Get()) alive->SetPropertyBlock(&s.emptyPropertyBlock);
  s.propertyBlockPool.Release(found->second);
  s.propertyBlockDic.erase(found);
}

// Only queues the effect. Its template and renderers are looked at in the next Update.
void MaterialPropertyBlocks::OnEffectAwake(IPropertyBlockEffect* effect) {
  if (!effect || !isUseSharedProperytBlock) return;
  S().waitGroupEffectSet.push_back(&effect->EffectComponent());
}

void MaterialPropertyBlocks::OnEffectDestroy(IPropertyBlockEffect* effect) {
  if (!effect || !isUseSharedProperytBlock) return;
  State& s = S();
  const Ref<Component> component = &effect->EffectComponent();
  // An effect destroyed before the next Update must not be grouped any more, as nothing would take
  // its count back.
  std::erase(s.waitGroupEffectSet, component);
  const auto found = s.effectPrefabDic.find(component);
  if (found == s.effectPrefabDic.end()) return;
  // A copy, because the erase below destroys the entry and its template is still needed to find
  // the group.
  const EffectEntry entry = found->second;
  s.effectPrefabDic.erase(found);
  // Only an effect that joined its template's group leaves it; one that could not share never raised a count.
  if (!entry.isCounted) return;
  const auto group = s.groupIdDic.find(entry.prefab);
  if (group == s.groupIdDic.end()) return;
  if (--group->second->effectCount <= 0) {
    s.groupItemObjPool.Release(group->second);
    s.groupIdDic.erase(group);
    // The answer goes with the group, so the next effect of this template has it worked out again.
    s.isCanUseSharedBlockDic.erase(entry.prefab);
  }
}

void MaterialPropertyBlocks::Update() {
  State& s = S();
  if (!isUseSharedProperytBlock || s.waitGroupEffectSet.empty()) return;
  // By index: nothing here should add effects, but a listener of a created object might.
  for (size_t i = 0; i < s.waitGroupEffectSet.size(); ++i) CalcEffectGroup(s.waitGroupEffectSet[i]);
  s.waitGroupEffectSet.clear();
}

void MaterialPropertyBlocks::OnPipelineMonitorRenderBegin() {
  State& s = S();
  if (isUseSharedProperytBlock && !s.sharedPropertyBlockDic.empty()) {
    // Shared values last from one render begin to the next. Dropping them lets the first setter of
    // the new round decide again; blocks already written keep what they have.
    for (auto& [id, item] : s.sharedPropertyBlockDic) s.sharedPropertyBlockItemObjPool.Release(item);
    s.sharedPropertyBlockDic.clear();
  }
  // Only renderers touched since the last call are handed their block again.
  for (const Ref<Renderer>& dirty : s.dirtyRenderers) {
    Renderer* renderer = dirty.Get();
    if (!renderer) continue;
    if (const auto block = s.propertyBlockDic.find(dirty); block != s.propertyBlockDic.end())
      renderer->SetPropertyBlock(block->second);
  }
  s.dirtyRenderers.clear();
}

void MaterialPropertyBlocks::OnGameStop() {
  State& s = S();
  // The pooled objects go back before the tables are cleared, since the tables hold the pointers
  // to them.
  for (auto& [renderer, block] : s.propertyBlockDic) s.propertyBlockPool.Release(block);
  for (auto& [id, item] : s.sharedPropertyBlockDic) s.sharedPropertyBlockItemObjPool.Release(item);
  for (auto& [prefab, group] : s.groupIdDic) s.groupItemObjPool.Release(group);
  s.waitGroupEffectSet.clear();
  s.groupIdDic.clear();
  s.isCanUseSharedBlockDic.clear();
  s.effectPrefabDic.clear();
  s.rendererBlockIdDic.clear();
  s.sharedPropertyBlockDic.clear();
  s.propertyBlockDic.clear();
  s.dirtyRenderers.clear();
  s.incGroupId = 0;
  s.isWarmingLog = true;
}

int MaterialPropertyBlocks::RegisteredBlockCount() { return static_cast<int>(S().propertyBlockDic.size()); }

// -1 means that the renderer has no shared id. 0 is a real id, the first one given out.
int MaterialPropertyBlocks::BlockIdOf(Ref<Renderer> renderer) {
  const auto found = S().rendererBlockIdDic.find(renderer);
  return found == S().rendererBlockIdDic.end() ? -1 : found->second;
}

}  // namespace Quorvel
