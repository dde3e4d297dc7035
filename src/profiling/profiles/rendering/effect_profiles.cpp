/*
 * Measures effects from their enable, disable and destroy events and writes two tables: one row an
 * asset, one row a particle renderer. The asset profile parks an unknown effect in a waiting set;
 * the next Update looks up its names, measures the asset on first sight and starts counting the
 * instance. The particle profile times instances directly from the events and folds them into
 * records when they are destroyed or a report is built. The event handlers return at once while
 * recording is off, so the code that folds and reports must cope with effects that went unseen.
 */
#include "profiling/profiles/rendering/effect_profiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "entity/creation/game_objects.h"
#include "foundation/time/srp_time.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/materials/material_attach.h"
#include "profiling/reports/report_upload.h"
#include "render/modules/effects.h"

namespace Quorvel {
namespace {

using Engine::Renderer;
using Engine::SceneObject;

constexpr TableReport kEffectReport{"effect.csv", "【Effect】"};
constexpr TableReport kParticleReport{"particlesystem.csv", "【WebGLParticleSystemProfile】"};

float Now() { return SRPTime::GetFrameTime(); }

// Inactive children are left out, so the figures built on this list describe the object as it
// stands at the moment of the call. A null object gives an empty list, which spares the callers a
// check.
std::vector<Renderer*> RenderersUnder(SceneObject* object) {
  return object ? object->GetComponentsInChildren<Renderer>(/*includeInactive=*/false) : std::vector<Renderer*>();
}

// Looks only at the renderer's own object, so a particle system on a parent or child does not
// count for it.
bool HasParticleSystem(const Renderer& renderer) {
  return renderer.GetObject().GetComponent<Engine::ParticleSystem>() != nullptr;
}

std::string WithoutClone(std::string_view name) {
  std::string text(name);
  constexpr std::string_view kClone = "(Clone)";
  // The search resumes where the text was cut, because the next marker may now start there:
  // "Fire(Clone)(Clone)" loses the first at 4, then the second at 4, and ends as "Fire". Copies of
  // one prefab thus share one name.
  for (size_t at = text.find(kClone); at != std::string::npos; at = text.find(kClone, at))
    text.erase(at, kClone.size());
  return text;
}

}  // namespace

EffectHandle EffectHandle::Of(ISrpEffect& effect) {
  // Every effect is also an engine object, whose handle names this one life of it.
  const auto* object = dynamic_cast<const Engine::Object*>(&effect);
  return {object ? object->GetHandle() : Engine::Handle{}};
}

// A dead life resolves to null, and a dynamic_cast of null is null again, so callers have a single
// case to test.
ISrpEffect* EffectHandle::Get() const { return dynamic_cast<ISrpEffect*>(handle.Resolve()); }

// ---- The effect profile ----

void WebGLEffectProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kEffectReport.Upload(BuildReport(), std::move(callback));
}

void WebGLEffectProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kEffectReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

// Raises the asset's count at most once for an instance, however often it is enabled. The asset's
// clock starts only when the count leaves zero, so overlapping instances are not added up. With A
// active from 10 to 15 and B from 12 to 20, the peak is 2 and the total time is 20 - 10 = 10, not
// 5 + 8.
void WebGLEffectProfile::Count(Instance& instance) {
  if (instance.counted) return;
  instance.counted = true;
  EffectItem& item = *instance.item;
  if (item.activeCount == 0) item.lastEnableTime = Now();
  ++item.activeCount;
  item.maxActiveCount = std::max(item.maxActiveCount, item.activeCount);
}

// The mirror of Count. The flag makes a second disable, or one from an instance that never
// counted, harmless; without it activeCount could fall below zero and the test for the last
// instance would miss.
void WebGLEffectProfile::Uncount(Instance& instance) {
  if (!instance.counted) return;
  instance.counted = false;
  EffectItem& item = *instance.item;
  if (--item.activeCount == 0) {
    item.totalActiveTime += Now() - item.lastEnableTime;
    item.lastEnableTime = 0;
  }
}

// A known instance counts at once. An unknown one waits for Update, and enabling it again before
// then leaves the single waiting entry as it is.
void WebGLEffectProfile::OnEffectEnable(ISrpEffect& effect) {
  if (!isOpen) return;
  const EffectHandle handle = EffectHandle::Of(effect);
  if (const auto known = effectDic.find(handle.Key()); known != effectDic.end()) return Count(known->second);
  waitEffectSet.emplace(handle.Key(), handle);
}

void WebGLEffectProfile::OnEffectDisable(ISrpEffect& effect) {
  if (!isOpen) return;
  const uint64_t key = EffectHandle::Of(effect).Key();
  // An effect enabled and disabled again before the next Update leaves the waiting set here, so
  // that short life is neither looked up nor counted.
  waitEffectSet.erase(key);
  if (const auto known = effectDic.find(key); known != effectDic.end()) Uncount(known->second);
}

void WebGLEffectProfile::OnEffectDestroy(ISrpEffect& effect) {
  if (!isOpen) return;
  const uint64_t key = EffectHandle::Of(effect).Key();
  waitEffectSet.erase(key);
  const auto known = effectDic.find(key);
  if (known == effectDic.end()) return;
  // Destroyed while it still counted as active: its span ends here, or the asset would stay active for ever.
  Uncount(known->second);
  // Only the instance is forgotten. The asset's entry belongs to abEffectsDic and stays for the
  // report. The erase comes after Uncount, which still works on the element.
  effectDic.erase(known);
}

void WebGLEffectProfile::Update() {
  if (!isOpen || waitEffectSet.empty()) return;
  for (const auto& [key, handle] : waitEffectSet) {
    ISrpEffect* effect = handle.Get();
    if (!effect) continue;  // gone before its names were looked up
    EffectItem* item = TryGetEffectItem(*effect);
    // Without names there is no row to fill. The effect is dropped with the rest of the set below
    // and gets another chance only at its next enable.
    if (!item) continue;
    Instance& instance = effectDic.try_emplace(key, Instance{.item = item}).first->second;
    // The instance is remembered even when it is not active now, so that a later enable finds it
    // and counts without waiting.
    if (effect->IsActive()) Count(instance);
  }
  waitEffectSet.clear();
}

WebGLEffectProfile::EffectItem* WebGLEffectProfile::TryGetEffectItem(ISrpEffect& effect) {
  const std::optional<AssetPath> names = GameObjects::TryGetGoAbAssetName(effect.GetGameObject());
  if (!names) return nullptr;
  // Entries sit behind unique_ptr because each Instance keeps a plain pointer to its entry; the
  // entry's address must not change while the maps grow.
  auto& assets = abEffectsDic.FindOrAdd(names->bundleName, [] { return FirstSeenMap<std::unique_ptr<EffectItem>>(); });
  bool isNew = false;
  auto& item = assets.FindOrAdd(names->assetName, [&] {
    isNew = true;
    return std::make_unique<EffectItem>(
        EffectItem{.abName = std::string(names->bundleName), .assetName = std::string(names->assetName)});
  });
  // The first instance met stands for the whole asset: its renderers, scale and materials are
  // measured once, and later instances only move the counts and times.
  if (isNew) CalcEffectInfo(effect, *item);
  return item.get();
}

void WebGLEffectProfile::CalcEffectInfo(ISrpEffect& effect, EffectItem& item) {
  SceneObject* object = effect.GetGameObject();
  const std::vector<Renderer*> renderers = RenderersUnder(object);
  item.rendererCount = static_cast<int32_t>(renderers.size());
  const Engine::Vector3 scale = object ? object->GetTransform().WorldScale() : Engine::Vector3{1, 1, 1};
  // The smallest axis scales the overdraw weight, capped at 1 so that enlarging never raises it.
  // Scale (2, 0.5, 1) gives 0.5, and a weight of 30 becomes 15; scale (2, 3, 2) gives 1 and leaves
  // it at 30. The product is cut to a whole number.
  const float factor = std::min({scale.x, scale.y, scale.z, 1.0f});
  item.overdraw = static_cast<int32_t>(static_cast<float>(effect.GetOverdraw()) * factor);
  item.particleSystemCount = static_cast<int32_t>(
      std::count_if(renderers.begin(), renderers.end(), [](Renderer* r) { return HasParticleSystem(*r); }));
  CalcEffectOrderError(effect, item);
}

// Flags two live renderers that share a sorting order but use different materials. Order 5 with
// materials 11 and 12 is a clash; order 5 with 11 twice is not. An effect without a MaterialAttach
// is left unflagged.
void WebGLEffectProfile::CalcEffectOrderError(ISrpEffect& effect, EffectItem& item) {
  SceneObject* object = effect.GetGameObject();
  const MaterialAttach* attach = object ? object->GetComponent<MaterialAttach>() : nullptr;
  if (!attach) return;
  // The map is a member used as scratch space; entries left from another effect would be compared
  // with this one's and give false clashes.
  sortingMatDic.clear();
  for (const MaterialAttach::RendererItem& entry : attach->renderers) {
    const Renderer* renderer = entry.renderer.Get();
    if (!renderer) continue;
    // try_emplace keeps the first material of an order. Comparing with that one is enough, since
    // when two materials differ, at least one of them differs from the first.
    const auto [stored, isNew] = sortingMatDic.try_emplace(renderer->sortingOrder, entry.materialId);
    if (!isNew && stored->second != entry.materialId) item.orderError = true;
  }
}

const WebGLEffectProfile::EffectItem* WebGLEffectProfile::Find(std::string_view abName,
                                                               std::string_view assetName) const {
  // The cast serves only to call the maps' Find from a const method. A miss on the bundle or on
  // the asset ends as null.
  auto& assets = const_cast<FirstSeenMap<FirstSeenMap<std::unique_ptr<EffectItem>>>&>(abEffectsDic);
  auto* inBundle = assets.Find(abName);
  auto* item = inBundle ? inBundle->Find(assetName) : nullptr;
  return item ? item->get() : nullptr;
}

std::string WebGLEffectProfile::BuildReport() const {
  std::string text =
      "abName, assetName, rendererCount, particleSystemCount, overdraw, maxActiveCount, totalActiveTime, orderError\n";
  for (const auto& [bundle, assets] : abEffectsDic) {
    for (const auto& [asset, item] : assets) {
      // Time is cut to whole seconds, so 3.9 prints as 3. A stored order clash is printed only if
      // at least two instances were active at once; an asset seen singly reads as false.
      fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}, {}, {}\n", item->abName, item->assetName,
                     item->rendererCount, item->particleSystemCount, item->overdraw, item->maxActiveCount,
                     static_cast<int64_t>(item->totalActiveTime),
                     TrueFalse(item->orderError && item->maxActiveCount > 1));
    }
  }
  return text;
}

// ---- The particle profile ----

WebGLParticleSystemProfile::WebGLParticleSystemProfile()
    : effectItemPool([](EffectItem& item) { item = EffectItem{}; }) {}

void WebGLParticleSystemProfile::Stop(ProfileCallback callback) {
  // Closing first does not hurt the report: BuildReport does not look at isOpen and still brings
  // running instances up to date.
  isOpen = false;
  kParticleReport.Upload(BuildReport(), std::move(callback));
}

void WebGLParticleSystemProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kParticleReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

// Drops everything without a report. The items go back to the pool before the map is cleared,
// because the map holds the pointers through which they are reached here.
void WebGLParticleSystemProfile::OnGameStop() {
  isOpen = false;
  for (auto& [key, item] : effectDic) effectItemPool.Release(item);
  effectDic.clear();
  effectParticleRecordsDic = {};
}

void WebGLParticleSystemProfile::OnEffectEnable(ISrpEffect& effect) {
  if (!isOpen) return;
  const EffectHandle handle = EffectHandle::Of(effect);
  // The reference is to the map's own slot, which starts as null for a new key. That null marks a
  // life not seen before, and assigning the pooled item fills the slot directly.
  EffectItem*& item = effectDic[handle.Key()];
  if (!item) {
    item = effectItemPool.Get();
    item->effect = handle;
  }
  item->isActive = true;
  item->lastEnableTime = Now();
}

void WebGLParticleSystemProfile::OnEffectDisable(ISrpEffect& effect) {
  if (!isOpen) return;
  const auto found = effectDic.find(EffectHandle::Of(effect).Key());
  // The isActive test keeps a repeated disable from adding the same span twice.
  if (found == effectDic.end() || !found->second->isActive) return;
  found->second->isActive = false;
  found->second->totalActiveTime += Now() - found->second->lastEnableTime;
}

void WebGLParticleSystemProfile::OnEffectDestroy(ISrpEffect& effect) {
  if (!isOpen) return;
  const auto found = effectDic.find(EffectHandle::Of(effect).Key());
  if (found == effectDic.end()) return;
  EffectItem* item = found->second;
  if (item->isActive) {
    item->isActive = false;
    item->totalActiveTime += Now() - item->lastEnableTime;
  }
  effectDic.erase(found);
  // The fold needs the item's handle and time, so it must come before Release, after which the
  // pool may hand the item out again.
  CalcParticleSystems(*item);
  effectItemPool.Release(item);
}

// Adds the instance's time to every particle renderer found under its object. Records are matched
// by position among those renderers, not by name: if "Fire" has two and its instances ran 4 s and
// 6 s, both records end at 10 s.
void WebGLParticleSystemProfile::CalcParticleSystems(EffectItem& item) {
  ISrpEffect* effect = item.effect.Get();
  SceneObject* object = effect ? effect->GetGameObject() : nullptr;
  // Leaving here keeps the item's time untouched, since it is cleared only after a fold.
  if (!object) return;
  std::vector<WebGLParticleSystemProfile::ParticleRecordItem>& records = effectParticleRecordsDic.FindOrAdd(
      WithoutClone(object->Name()), [] { return std::vector<ParticleRecordItem>(); });
  size_t index = 0;
  for (Renderer* renderer : RenderersUnder(object)) {
    // An exact type match, which also makes the static_cast below valid. Skipped renderers do not
    // advance index, so it counts particle renderers alone.
    if (&renderer->GetType() != &Engine::ParticleSystemRenderer::kType) continue;
    const auto* system = renderer->GetObject().GetComponent<Engine::ParticleSystem>();
    if (!system) continue;
    // A record is made only when this instance reaches a position none reached before; its name,
    // particle limit and triangles then stay as first read.
    if (records.size() < index + 1) {
      const Engine::Mesh* mesh = static_cast<Engine::ParticleSystemRenderer*>(renderer)->mesh.Get();
      // With submeshes only the first is counted, so 36 indices there make 12 triangles. Without a
      // mesh the figure is 0.
      const int32_t indices = !mesh ? 0 : mesh->SubMeshCount() > 0 ? mesh->SubMesh(0).count : mesh->IndexCount();
      records.push_back({.name = renderer->GetObject().Name(),
                         .maxParticleCount = system->main.maxParticles,
                         .triangleCount = indices / 3});
    }
    // An instance that a report has already folded adds only the time gathered since.
    records[index].totalActiveTime += item.totalActiveTime;
    ++index;
  }
  item.totalActiveTime = 0;
}

std::string WebGLParticleSystemProfile::BuildReport() {
  const float now = Now();
  for (auto it = effectDic.begin(); it != effectDic.end();) {
    EffectItem* item = it->second;
    if (!item->effect.Get()) {
      // Destroyed while recording was off, so no destroy folded it; its object may already serve another effect.
      effectItemPool.Release(item);
      it = effectDic.erase(it);
      continue;
    }
    // The running span is booked up to now and restarted, so a later disable adds just the rest:
    // enabled at 10 and reported at 25 gives 15, and a disable at 30 adds 5.
    if (item->isActive) {
      item->totalActiveTime += now - item->lastEnableTime;
      item->lastEnableTime = now;
    }
    CalcParticleSystems(*item);
    ++it;
  }
  std::string text = "power, goName, particleName, totalActiveTime(s), maxParticleCount, triangleCount\n";
  for (const auto& [effectName, records] : effectParticleRecordsDic) {
    for (const ParticleRecordItem& record : records) {
      const float seconds = std::nearbyint(record.totalActiveTime);  // halves to the even neighbour
      constexpr float kTimeWeight = 0.6f, kTriangleWeight = 0.4f;
      // Minutes weigh 0.6 and thousands of triangles 0.4: 120 s and 1500 triangles give 2 * 0.6 +
      // 1.5 * 0.4 = 1.8.
      const float power =
          seconds / 60 * kTimeWeight + static_cast<float>(record.triangleCount) / 1000 * kTriangleWeight;
      fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}\n", OneDecimal(power), effectName, record.name,
                     static_cast<int64_t>(seconds), record.maxParticleCount, record.triangleCount);
    }
  }
  return text;
}

}  // namespace Quorvel
