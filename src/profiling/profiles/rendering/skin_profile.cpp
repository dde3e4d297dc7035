/*
 * Measures how long objects with skinned meshes stay active and writes a cost table per asset.
 * Effect and actor renderer events pass through Enable, Disable and Destroy, which keep one pooled
 * item per object in goDic and gather its active seconds. CalcSkins folds an item into
 * skinRecordsDic when its object is destroyed or a report is built. Events count only while isOpen
 * is set. A report does not clear the records, so the next one shows running totals.
 */
#include "profiling/profiles/rendering/skin_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "entity/creation/game_objects.h"
#include "foundation/time/srp_time.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/objects/scene_object.h"
#include "profiling/reports/report_upload.h"
#include "render/actors/actor_render_interface.h"
#include "render/modules/effects.h"

namespace Quorvel {
namespace {

constexpr TableReport kSkinReport{"skin.csv", "【WebGLSkinProfile】"};

float Now() { return SRPTime::GetFrameTime(); }

Engine::Handle HandleOf(IActorRender& actorRender) {
  // Every actor renderer is also an engine object, whose handle names this one life of it.
  const auto* object = dynamic_cast<const Engine::Object*>(&actorRender);
  return object ? object->GetHandle() : Engine::Handle{};
}

IActorRender* ActorRenderOf(Engine::Handle handle) { return dynamic_cast<IActorRender*>(handle.Resolve()); }

SceneObject* ObjectOf(Engine::Handle handle) { return dynamic_cast<SceneObject*>(handle.Resolve()); }

bool EndsWith(std::string_view text, std::string_view end) {
  // The length test must come first: with a shorter text the unsigned subtraction would wrap round
  // and substr would throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string WithoutAll(std::string text, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) {
    // The search goes on from the place of the erased part, so "hero(Clone)(Clone)" gives "hero".
    // A part must not be empty, because find would then match without end.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  }
  return text;
}

std::string CountOrDash(int32_t count) { return count == 0 ? std::string("-") : std::to_string(count); }

}  // namespace

WebGLSkinProfile::WebGLSkinProfile() : goItemPool([](GoItem& item) { item = GoItem{}; }) {}

void WebGLSkinProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kSkinReport.Upload(BuildReport(), std::move(callback));
}

void WebGLSkinProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kSkinReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

void WebGLSkinProfile::OnEffectEnable(ISrpEffect& effect) {
  if (isOpen) Enable(effect.GetGameObject(), &effect, nullptr);
}

void WebGLSkinProfile::OnEffectDisable(ISrpEffect& effect) {
  if (isOpen) Disable(effect.GetGameObject());
}

void WebGLSkinProfile::OnEffectDestroy(ISrpEffect& effect) {
  if (isOpen) Destroy(effect.GetGameObject());
}

void WebGLSkinProfile::OnActorRenderEnable(IActorRender& actorRender) {
  if (isOpen) Enable(actorRender.GetGameObject(), nullptr, &actorRender);
}

void WebGLSkinProfile::OnActorRenderDisable(IActorRender& actorRender) {
  if (isOpen) Disable(actorRender.GetGameObject());
}

void WebGLSkinProfile::OnActorRenderDestroy(IActorRender& actorRender) {
  if (isOpen) Destroy(actorRender.GetGameObject());
}

void WebGLSkinProfile::Enable(SceneObject* go, ISrpEffect* effect, IActorRender* actorRender) {
  if (!go) return;
  // operator[] adds an empty entry for a new object, and its null item marks a first enable. An
  // object with both an effect and an actor renderer shares one item, each event filling in only
  // its own handle.
  Tracked& tracked = goDic[go->GetHandle().Key()];
  if (!tracked.item) {
    tracked = {.item = goItemPool.Get(), .order = nextOrder++};
    tracked.item->go = go->GetHandle();
  }
  GoItem* item = tracked.item;
  if (effect) item->effect = EffectHandle::Of(*effect);
  if (actorRender) item->actorRender = HandleOf(*actorRender);
  item->isActive = true;
  item->lastEnableTime = Now();
}

void WebGLSkinProfile::EndSpan(GoItem& item, float now) {
  // A span ends once: enabled at 10 s and disabled at 25 s adds 15 s, and a destroy that follows
  // adds nothing.
  if (!item.isActive) return;
  item.isActive = false;
  item.totalActiveTime += now - item.lastEnableTime;
}

void WebGLSkinProfile::Disable(SceneObject* go) {
  if (!go) return;
  const auto found = goDic.find(go->GetHandle().Key());
  if (found == goDic.end() || !found->second.item->isActive) return;
  TryCalcAbAssetName(*found->second.item);
  EndSpan(*found->second.item, Now());
}

void WebGLSkinProfile::Destroy(SceneObject* go) {
  if (!go) return;
  const auto found = goDic.find(go->GetHandle().Key());
  if (found == goDic.end()) return;
  GoItem* item = found->second.item;
  // The span has to end before CalcSkins so that the last seconds are folded too, and the item
  // goes back to the pool only after the fold has read it.
  EndSpan(*item, Now());
  CalcSkins(*item);
  goDic.erase(found);
  goItemPool.Release(item);
}

void WebGLSkinProfile::TryCalcAbAssetName(GoItem& item) {
  SceneObject* go = ObjectOf(item.go);
  // A name once found is kept; a failed lookup leaves assetName empty and is tried again at the
  // next disable or fold.
  if (!go || !item.assetName.empty()) return;
  if (const std::optional<AssetPath> names = GameObjects::TryGetGoAbAssetName(go)) {
    item.abName = names->bundleName;
    item.assetName = names->assetName;
  }
}

void WebGLSkinProfile::GetSkinnedMeshRenderers(const GoItem& item, std::vector<SkinnedMeshRenderer*>& renderers) {
  // CalcSkins matches renderers to records by position, so the order matters: the effect's come
  // first, then the actor's. Children inactive at this moment are left out.
  if (ISrpEffect* effect = item.effect.Get()) {
    if (SceneObject* object = effect->GetGameObject()) {
      for (Renderer* renderer : object->GetComponentsInChildren<Renderer>(/*includeInactive=*/false)) {
        if (auto* skinned = Cast<SkinnedMeshRenderer>(renderer)) renderers.push_back(skinned);
      }
    }
  }
  if (IActorRender* actorRender = ActorRenderOf(item.actorRender)) {
    for (const Ref<SkinnedMeshRenderer>& renderer : actorRender->GetSkinnedMeshRenderers()) {
      if (SkinnedMeshRenderer* skinned = renderer.Get()) renderers.push_back(skinned);
    }
  }
}

void WebGLSkinProfile::CalcSkins(GoItem& item) {
  SceneObject* go = ObjectOf(item.go);
  if (!go) return;
  TryCalcAbAssetName(item);
  const std::string groupName =
      item.assetName.empty() ? std::string(go->Name()) : fmt::format("{}#{}", item.abName, item.assetName);
  auto renderers = ListPool<SkinnedMeshRenderer*>::Get();
  GetSkinnedMeshRenderers(item, *renderers);
  // With no renderers the gathered seconds stay on the item for a later fold, and no empty group
  // is made.
  if (renderers->empty()) return;
  std::vector<SkinRecordItem>& records =
      skinRecordsDic.FindOrAdd(groupName, [] { return std::vector<SkinRecordItem>(); });
  for (size_t i = 0; i < renderers->size(); ++i) {
    SkinnedMeshRenderer& renderer = *(*renderers)[i];
    // The i-th renderer of each object in the group shares the i-th record, named after the
    // renderer that first filled it. Two objects with two renderers each, active for 10 s and 20
    // s, give two records of 30 s.
    if (records.size() < i + 1) records.push_back({.name = std::string(renderer.GetObject().Name())});
    SkinRecordItem& record = records[i];
    if (const Mesh* mesh = renderer.sharedMesh.Get()) {
      const std::string_view meshName = mesh->Name();
      record.meshName = meshName;
      // Three indices make a triangle, so 3000 count as 1000; only the first submesh is read.
      const int32_t triangles = mesh->SubMesh(0).count / 3;
      if (EndsWith(meshName, "_lod1")) {
        record.triangleCountLod1 = triangles;
      } else if (EndsWith(meshName, "_lod2")) {
        record.triangleCountLod2 = triangles;
      } else {
        record.triangleCount = triangles;
      }
    }
    record.totalActiveTime += item.totalActiveTime;
  }
  // Each fold adds only the time gathered since the one before, so a report run and the later destroy never count
  // the same seconds twice.
  item.totalActiveTime = 0;
}

std::string WebGLSkinProfile::BuildReport() {
  const float now = Now();
  auto live = ListPool<Tracked>::Get();
  for (auto it = goDic.begin(); it != goDic.end();) {
    if (!ObjectOf(it->second.item->go)) {
      // Destroyed while recording was off, so no destroy folded it.
      goItemPool.Release(it->second.item);
      it = goDic.erase(it);
      continue;
    }
    live->push_back(it->second);
    ++it;
  }
  // goDic has no fixed order, and the fold order decides which object names a record and whose
  // mesh is seen last.
  std::sort(live->begin(), live->end(), [](const Tracked& a, const Tracked& b) { return a.order < b.order; });
  for (const Tracked& tracked : *live) {
    GoItem& item = *tracked.item;
    if (item.isActive) {
      item.totalActiveTime += now - item.lastEnableTime;
      item.lastEnableTime = now;
    }
    CalcSkins(item);
  }
  std::string text =
      "power, abName, assetName, skinName, meshName, totalActiveTime(s), triangleCount, triangleCountLod1, "
      "triangleCountLod2\n";
  for (const auto& [groupName, records] : skinRecordsDic) {
    const size_t mark = groupName.find('#');
    // Only a name with exactly one "#" is split: "hero#body.prefab" gives "hero" and "body",
    // whereas "a#b#c" or a plain object name goes whole into the asset column, with "-" for the
    // bundle.
    const bool twoParts = mark != std::string::npos && groupName.find('#', mark + 1) == std::string::npos;
    const std::string abName = twoParts ? groupName.substr(0, mark) : std::string("-");
    const std::string assetName = WithoutAll(twoParts ? groupName.substr(mark + 1) : groupName, {"(Clone)", ".prefab"});
    for (const SkinRecordItem& record : records) {
      const float seconds = std::nearbyint(record.totalActiveTime);  // halves to the even neighbour
      const int32_t most = std::max({record.triangleCount, record.triangleCountLod1, record.triangleCountLod2});
      constexpr float kTimeWeight = 0.8f, kTriangleWeight = 0.2f;
      // An active minute weighs 0.8 and a thousand triangles of the largest level 0.2: 120 s with
      // 5000 triangles gives 1.6 + 1.0 = 2.6.
      const float power = seconds / 60 * kTimeWeight + static_cast<float>(most) / 1000 * kTriangleWeight;
      const std::string mesh = record.meshName.empty() ? "-" : WithoutAll(record.meshName, {"_lod1", "_lod2"});
      fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}, {}, {}, {}\n", OneDecimal(power), abName,
                     assetName, record.name, mesh, static_cast<int64_t>(seconds), CountOrDash(record.triangleCount),
                     CountOrDash(record.triangleCountLod1), CountOrDash(record.triangleCountLod2));
    }
  }
  return text;
}

}  // namespace Quorvel
