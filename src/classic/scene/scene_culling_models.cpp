/*
 * Gathers the children of three groups and the renderers below them into two lists, then shows or
 * hides them by their distance from a centre. Initialize builds the lists and has to come first;
 * starting a loader then gives each render item the number of its mesh holder. From there a pass
 * runs from UpdateCull through SetCullingObjActive to SetRendererActive, which turns a change of
 * visibility into a load or a cancel. End drops the loaders and lists, after which Initialize can
 * start again.
 */
#include "classic/scene/scene_culling_models.h"

#include <algorithm>

#include "classic/scene/scene_culling_effects.h"
#include "foundation/tables/game_layers.h"
#include "foundation/tables/system_infos.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/physics/mesh_collider.h"
#include "pools/materials/material_attach.h"
#include "pools/scene/renderer_visibles.h"
#include "render/core/cameras.h"
#include "scenes/assets/scene_materials.h"
#include "scenes/assets/scene_meshes.h"
#include "scenes/streaming/scene_data.h"

namespace Quorvel {
namespace {

// The four nearest classes reach further than their names say.
constexpr CullingSweep::Radii kRadii{70, 80, 90, 110, 120, 150, 180, 220, 260, 300};
// This counts children, not renderers: 1000 children need at least five frames for a pass.
constexpr size_t kChecksInFrame = 200;
constexpr size_t kChecksAtLoad = 99999;
/// Within it a renderer of a large child is shown whatever its own class.
constexpr float kChildDistanceLimit = 100;
/// Render items of this class or more follow their child.
constexpr int kFollowingClass = 7;
/// Nor do those that are at most this many classes below their child's.
constexpr int kFollowingClassGap = 3;
constexpr int kMaxClass = 11;

/// The class of a squared size, by the thresholds of 10, 25, 30, 35, 40, 50, 60, 100, 200 and 300 units.
int ClassOfSquaredSize(float squaredSize) {
  // The limits are squares, which saves a root. A squared size of 400 passes 100 but not 625 and
  // gives class 1; exactly 100 gives 1 as well. Results run from 0 to 10.
  constexpr float kLimits[] = {100, 625, 900, 1225, 1600, 2500, 3600, 10000, 40000, 90000};
  int type = 0;
  while (type < static_cast<int>(std::size(kLimits)) && squaredSize >= kLimits[type]) ++type;
  return type;
}

CullingDisType AdjustForLayer(const SceneObject& object, int type) {
  const int layer = object.Layer();
  if (layer == GameLayers::ImportantCullingDec1()) type -= 1;
  if (layer == GameLayers::ImportantCullingDec2()) type -= 2;
  if (layer == GameLayers::ImportantCulling1()) type += 1;
  if (layer == GameLayers::ImportantCulling2()) type += 2;
  if (layer == GameLayers::ImportantCullingMax()) type = kMaxClass;
  // Class 0 on a layer that takes off two arrives here as -2 and goes back to 0. The upper bound
  // also holds for kMaxClass.
  return static_cast<CullingDisType>(std::clamp(type, 0, static_cast<int>(CullingDisType::CullNone)));
}

/// The bundle of a classic scene, "scenes/map/NAME_main", keeps its meshes where the streamed map NAME does.
std::string MeshDirectoryOf(std::string_view engineSceneBundleName) {
  constexpr std::string_view kEnding = "_main";
  constexpr std::string_view kMeshes = "/scenemeshs";
  std::string directory(engineSceneBundleName);
  // "scenes/map/frost_main" becomes "scenes/map/frost/scenemeshs". The search resumes behind the
  // inserted text, and a name without the ending comes back unchanged.
  for (size_t at = 0; (at = directory.find(kEnding, at)) != directory.npos; at += kMeshes.size()) {
    directory.replace(at, kEnding.size(), kMeshes);
  }
  return directory;
}

Transform* GroupOf(SceneObject* root, std::string_view group) {
  return root ? root->GetTransform().Find(group) : nullptr;
}

}  // namespace

CullingDisType SceneCullingModels::CalcCullDistanceInEditor(const SceneObject& object, Vector3 size) {
  int type = ClassOfSquaredSize(SquaredLength(size));
  constexpr float kLowHeight = 8;
  // Flat models drop one class. A size of 30 x 5 x 10 has the square 1025, hence class 3, and its
  // height of 5 makes that 2. A flat model of class 0 becomes -1 for the moment, which the clamp
  // in AdjustForLayer mends.
  if (type < static_cast<int>(CullingDisType::CullNone) && size.y < kLowHeight) --type;
  if (object.Layer() == GameLayers::Walkable()) type = kMaxClass;
  return AdjustForLayer(object, type);
}

// Here, beside the models' rule, since both share the thresholds.
CullingDisType SceneCullingEffects::CalcCullDistanceInEditor(const SceneObject& object, float size) {
  // The size is squared to fit the limits: 30 gives 900 and so class 3. The rule for low heights
  // has no part here, as there is only one measure.
  return AdjustForLayer(object, ClassOfSquaredSize(size * size));
}

SceneCullingModels::SceneCullingModels() : sweep_(kRadii) {}
SceneCullingModels::~SceneCullingModels() { End(); }

void SceneCullingModels::Initialize(SceneObject& rootGo, std::span<const CullingDisType> cullingDisTypes,
                                    std::span<const int32_t> meshSizeTypes, std::span<const int32_t> meshIds,
                                    std::span<const int32_t> materialIds) {
  rootGo_ = &rootGo;
  cullingDisTypes_.assign(cullingDisTypes.begin(), cullingDisTypes.end());
  meshSizeTypes_.assign(meshSizeTypes.begin(), meshSizeTypes.end());
  meshIds_.assign(meshIds.begin(), meshIds.end());
  materialIds_.assign(materialIds.begin(), materialIds.end());
  std::vector<Ref<Transform>> objects;
  // Collect reads the root and the authored classes, so both must be in place by now.
  GetAllObjects(objects);
  // A child takes one class and so does each of its valid renderers: a child with three of them
  // accounts for four entries. A mismatch is only logged, and the scene is still culled with the
  // classes there are.
  const size_t entries = cullingList_.size() + cullingRenderers_.size();
  if (entries != cullingDisTypes_.size()) {
    Log::Error("[SceneCullingModels]裁剪数量配置不一致，请用工具生成, {}  {}", entries, cullingDisTypes_.size());
  }
  isInitialized_ = true;
}

void SceneCullingModels::GetAllObjects(std::vector<Ref<Transform>>& objects) {
  cullingList_.clear();
  cullingRenderers_.clear();
  // Freshly collected render items have no holder numbers, so the next loader start must number
  // them again.
  isNumbered_ = false;
  Collect(cullingList_, cullingRenderers_, objects);
}

void SceneCullingModels::CollectObjects(std::vector<Ref<Transform>>& objects) const {
  std::vector<CullingItem> items;
  std::vector<CullingRenderItem> renderItems;
  Collect(items, renderItems, objects);
}

std::map<CullingDisType, std::vector<Ref<Transform>>> SceneCullingModels::GetFilterCullingObjects() const {
  std::vector<CullingItem> items;
  std::vector<CullingRenderItem> renderItems;
  std::vector<Ref<Transform>> objects;
  Collect(items, renderItems, objects);
  std::map<CullingDisType, std::vector<Ref<Transform>>> byClass;
  for (const CullingItem& item : items) byClass[item.cullingDisType].push_back(item.transform);
  return byClass;
}

void SceneCullingModels::Collect(std::vector<CullingItem>& items, std::vector<CullingRenderItem>& renderItems,
                                 std::vector<Ref<Transform>>& objects) const {
  // Runs through children and renderers alike, and must advance just as the authored array was
  // laid out. A first child with two valid renderers takes 0, 1 and 2, and the next child takes 3.
  // Inactive children and invalid renderers take no number, so a change to either check would
  // shift all later classes.
  size_t index = 0;
  // One list for every child, refilled: a map has thousands.
  std::vector<Renderer*> renderers;
  const SceneObject::ComponentVisit collect = [&renderers](Component& renderer) {
    renderers.push_back(static_cast<Renderer*>(&renderer));
  };
  // Only the editor's classes are worked out from sizes; a packed map stores them.
  const bool isSized = !SystemInfos::s_isAssetBundle;
  for (const std::string_view group : kGroups) {
    Transform* parent = GroupOf(rootGo_.Get(), group);
    if (!parent) continue;
    for (Transform* child = parent->FirstChild(); child; child = child->NextSibling()) {
      SceneObject& object = child->GetObject();
      if (!CalcGameObjectValid(object)) continue;
      renderers.clear();
      object.VisitInChildren(Renderer::kType, false, collect);
      Vector3 size;
      if (isSized && renderers.size() == 1) {
        size = renderers.front()->WorldBounds().Size();
      } else if (isSized && renderers.size() > 1) {
        // The box starts as a point at the child's position, so with several renderers that point
        // counts towards the size. A single renderer is measured by its own box alone, and a child
        // without renderers has size zero.
        Bounds bounds{child->Position(), {}};
        for (Renderer* renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
        size = bounds.Size();
      }
      CullingItem& item = items.emplace_back();
      item.transform = child;
      item.cullingDisType = GetCullingDistance(object, size, index++);
      const auto* batch = object.GetComponent<SceneBatchRenderer>();
      item.postion = batch ? batch->centerPosition : child->Position();
      // A position rather than a pointer, because the list may still move in memory as it grows.
      item.firstRenderer = static_cast<uint32_t>(renderItems.size());
      for (Renderer* renderer : renderers) {
        if (!CalcIsRenererValid(*renderer)) continue;
        SceneObject& holder = renderer->GetObject();
        const auto* own = &holder == &object ? batch : holder.GetComponent<SceneBatchRenderer>();
        // The number stays kNoHolder until a loader start calls NumberMeshHolders. The renderer's
        // class is taken after the child's own, in the order of the walk.
        renderItems.push_back({.renderer = renderer,
                               .postion = own ? own->centerPosition : renderer->GetTransform().Position(),
                               .index = kNoHolder,
                               .cullingDisType = GetCullingDistance(
                                   holder, isSized ? renderer->WorldBounds().Size() : Vector3{}, index++),
                               .isMaterialCanRendering = !renderer->SharedMaterial()});
      }
      // Only valid renderers were added, so this can be 0 even where the child has renderers.
      item.rendererCount = static_cast<uint32_t>(renderItems.size()) - item.firstRenderer;
      objects.emplace_back(child);
    }
  }
}

void SceneCullingModels::GetCullingMeshFilters(std::vector<MeshFilter*>& filters) const {
  for (const std::string_view group : kGroups) {
    if (Transform* parent = GroupOf(rootGo_.Get(), group)) {
      // Unlike Collect, this takes inactive objects too, so its count may exceed that of the
      // render items. The mesh and material ids are matched by position in this list.
      for (MeshFilter* filter : parent->GetObject().GetComponentsInChildren<MeshFilter>(true)) {
        filters.push_back(filter);
      }
    }
  }
}

void SceneCullingModels::GetMeshHolders(std::vector<HolderFilter>& holders) {
  holders.clear();
  if (meshHoldersEpoch_ == SceneObject::HierarchyEpoch()) {
    holders.reserve(meshHolders_.size());
    for (const auto& [filter, renderer] : meshHolders_) holders.push_back({filter.Get(), renderer.Get()});
    return;
  }
  std::vector<MeshFilter*> filters;
  GetCullingMeshFilters(filters);
  meshHolders_.clear();
  meshHolders_.reserve(filters.size());
  holders.reserve(filters.size());
  for (MeshFilter* filter : filters) {
    auto* renderer = filter->GetObject().GetComponent<MeshRenderer>();
    meshHolders_.emplace_back(filter, renderer);
    // A holder without a renderer keeps its place with a null, or all later holders would be
    // paired with the wrong ids.
    holders.push_back({filter, renderer});
  }
  meshHoldersEpoch_ = SceneObject::HierarchyEpoch();
}

bool SceneCullingModels::CalcGameObjectValid(const SceneObject& object) { return object.ActiveInHierarchy(); }

bool SceneCullingModels::CalcIsRenererValid(const Renderer& renderer) {
  return renderer.Enabled() && renderer.GetObject().ActiveInHierarchy();
}

CullingDisType SceneCullingModels::GetCullingDistance(const SceneObject& object, Vector3 size, size_t index) const {
  if (!SystemInfos::s_isAssetBundle) return CalcCullDistanceInEditor(object, size);
  // With no authored classes at all, everything gets CullNone without a log. A list that is merely
  // too short logs once for each entry beyond its end: with 10 classes, index 10 is the first to
  // do so.
  if (cullingDisTypes_.empty()) return CullingDisType::CullNone;
  if (index < cullingDisTypes_.size()) return cullingDisTypes_[index];
  Log::Error("[SceneOptimize] CalcCullDistance失败, {}  {} {}", object.Name(), index, cullingDisTypes_.size());
  return CullingDisType::CullNone;
}

void SceneCullingModels::End() {
  // A second call does nothing, such as the destructor's after an explicit End.
  if (!std::exchange(isInitialized_, false)) return;
  // The loaders go before the lists are cleared, since the material loader points into the render
  // items.
  if (sceneMeshLoader_) sceneMeshLoader_->Release();
  if (sceneMaterialLoader_) sceneMaterialLoader_->Release();
  sceneMeshLoader_.reset();
  sceneMaterialLoader_.reset();
  isMaterialLoaderReady_ = false;
  isNumbered_ = false;
  for (const CullingItem& item : cullingList_) {
    Transform* transform = item.transform.Get();
    if (transform) Destroy(&transform->GetObject());
  }
  for (const CullingRenderItem& renderer : cullingRenderers_) RendererVisibles::UnRegister(renderer.renderer);
  cullingList_.clear();
  cullingRenderers_.clear();
  meshHolders_.clear();
  meshHoldersEpoch_ = 0;
  // A scene shown again starts its passes anew, though its centre may not have moved.
  const float factor = sweep_.cullingDistanceFactor;
  sweep_.Reset();
  sweep_.cullingDistanceFactor = factor;
}

void SceneCullingModels::SetCullEnable(bool enable, bool immediately) {
  isCullEnable_ = enable;
  // In all other cases the next passes bring the change about. Without a mesh loader there is
  // nothing to fetch the meshes of what would be shown.
  if (enable || !immediately || !sceneMeshLoader_) return;
  for (CullingItem& item : cullingList_) {
    // The child rule is off here, so every renderer of the child is shown whatever its own class.
    if (item.cullingDisType < CullingDisType::CullNone && item.transform) SetCullingObjActive(item, false, true);
  }
}

void SceneCullingModels::StartLoadMesh(std::string_view engineSceneBundleName, std::function<void(bool)> complete) {
  // A repeated call ends here, and its `complete` is not called.
  if (sceneMeshLoader_) return;
  // Created before the checks below, so a scene whose mesh data is refused still has a loader:
  // HasMeshLoader gives true and Update goes on culling.
  sceneMeshLoader_ = std::make_unique<RSceneMeshs>();
  const std::string directory = MeshDirectoryOf(engineSceneBundleName);
  std::vector<HolderFilter> filters;
  GetMeshHolders(filters);
  const auto fail = [&](std::string message) {
    Log::Error("{}", message);
    if (complete) complete(false);
  };
  if (meshIds_.empty())
    return fail(fmt::format("[SceneMeshLoader] InitializeMeshLoad 失败，请开启meshLoad功能, {}", directory));
  if (meshIds_.size() != meshSizeTypes_.size()) {
    return fail(fmt::format("[SceneMeshLoader] InitializeMeshLoad 失败，meshIds和meshSizeTypes长度不一致 {} {} {}",
                            directory, meshIds_.size(), meshSizeTypes_.size()));
  }
  // The loop below reads holders, size types and ids at one index, so all three must have the same
  // length. Six holders with five ids end here, before any mesh is taken off.
  if (filters.size() != meshIds_.size()) {
    return fail(fmt::format("[SceneMeshLoader] InitializeMeshLoad Error!数量不一致，需要重新生成, {} {}, {}", directory,
                            filters.size(), meshIds_.size()));
  }
  std::vector<RSceneMeshs::MeshHolder> holders;
  holders.reserve(filters.size());
  for (size_t index = 0; index < filters.size(); ++index) {
    MeshFilter& filter = *filters[index].filter;
    // The filter stays empty until the loader supplies its mesh.
    filter.sharedMesh = nullptr;
    MeshRenderer* renderer = filters[index].renderer;
    // A holder without a renderer has no mask to read and never counts as high priority.
    const bool isHigh = renderer && (renderer->renderingLayerMask & RSceneData::kHighPriorityBit) != 0;
    holders.push_back({meshSizeTypes_[index], meshIds_[index], isHigh, &filter, renderer,
                       filter.GetObject().GetComponent<MeshCollider>()});
  }
  sceneMeshLoader_->Initialize(directory, holders);
  // The culling names a mesh to the loader by the render item's number, so the numbers must be set
  // before the first pass that asks for one.
  NumberMeshHolders(filters);
  sceneMeshLoader_->StartLoadMesh(std::move(complete));
}

void SceneCullingModels::StartLoadMaterial(std::string_view engineSceneBundleName, bool isUseLod,
                                           std::function<void(bool)> complete) {
  // The checks run on the first call only. If one fails, the loader exists but
  // isMaterialLoaderReady_ stays false, and later calls report false without logging the cause
  // again.
  if (!sceneMaterialLoader_) {
    sceneMaterialLoader_ = std::make_unique<RSceneMaterials>();
    std::vector<HolderFilter> filters;
    if (!rootGo_ || !rootGo_->GetComponent<MaterialAttach>()) {
      Log::Error("[SceneMaterialLoader] InitializeMeshRenderers 失败，没有挂载MaterialAttach.   {}",
                 engineSceneBundleName);
    } else if (materialIds_.empty()) {
      Log::Error("[SceneMaterialLoader] InitializeMeshRenderers 失败，请开启materialLod功能, {}",
                 engineSceneBundleName);
    } else if (GetMeshHolders(filters); filters.size() != materialIds_.size()) {
      Log::Error("[SceneMaterialLoader] InitializeMeshLoad Error!数量不一致，需要重新生成, {} {}, {}",
                 engineSceneBundleName, filters.size(), materialIds_.size());
    } else {
      std::vector<RSceneMaterials::MaterialHolder> holders;
      holders.reserve(filters.size());
      for (size_t index = 0; index < filters.size(); ++index) {
        // Null renderers are passed along as well, so that a holder's position here equals its
        // number in the mesh loader.
        holders.push_back({filters[index].renderer, materialIds_[index]});
      }
      sceneMaterialLoader_->Initialize(std::string(engineSceneBundleName), holders);
      NumberMeshHolders(filters);
      isMaterialLoaderReady_ = true;
    }
  }
  if (!isMaterialLoaderReady_) {
    if (complete) complete(false);
    return;
  }
  // Refused here, so that the classic scene's log names its own loader.
  if (!isUseLod && !sceneMaterialLoader_->IsLodLoaded()) {
    // `complete` is not called on this path.
    return Log::Error("[SceneMaterialLoader] LoadMaterials失败，清晰图必须在LOD加载完成后才能启动");
  }
  sceneMaterialLoader_->StartLoadMaterial(isUseLod, std::move(complete));
}

void SceneCullingModels::NumberMeshHolders(std::span<const HolderFilter> filters) {
  // Both loaders number the same holders; once is enough.
  if (std::exchange(isNumbered_, true) || NumberInTurn(filters)) return;
  // Sorted by renderer, and by index within one, so that a renderer gets its first filter: one allocation for the
  // whole map, where a hash map makes one a renderer.
  std::vector<std::pair<const Renderer*, uint32_t>> numbers;
  numbers.reserve(filters.size());
  for (size_t index = 0; index < filters.size(); ++index) {
    // Holders without a renderer are left out, so an item whose renderer is gone finds no match
    // and gets kNoHolder.
    if (const MeshRenderer* renderer = filters[index].renderer) {
      numbers.emplace_back(renderer, static_cast<uint32_t>(index));
    }
  }
  const auto byRenderer = [](const auto& a, const auto& b) {
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise.
    return std::less<>{}(a.first, b.first) || (a.first == b.first && a.second < b.second);
  };
  std::ranges::sort(numbers, byRenderer);
  // Each item is written, with kNoHolder where nothing matches, so no number survives from a
  // NumberInTurn that gave up halfway.
  for (CullingRenderItem& item : cullingRenderers_) {
    const Renderer* renderer = item.renderer.Get();
    // Searching with index 0 lands on the renderer's lowest entry: one that belongs to holders 4
    // and 7 gets 4.
    const auto found = std::ranges::lower_bound(numbers, std::pair{renderer, uint32_t{0}}, byRenderer);
    item.index = found != numbers.end() && found->first == renderer ? found->second : kNoHolder;
  }
}

bool SceneCullingModels::NumberInTurn(std::span<const HolderFilter> filters) {
  // Both lists come from walks over the same groups, and a render item names each renderer once. So where every
  // holder's renderer is the next item's, in turn and with none left over, each renderer has that one filter.
  size_t at = 0;
  for (CullingRenderItem& item : cullingRenderers_) {
    while (at < filters.size() && !filters[at].renderer) ++at;
    // Holders with the renderers A, none and B against the items A and B give the numbers 0 and 2.
    // Had B been missing or another renderer stood there, the search would take over.
    if (at == filters.size() || filters[at].renderer != item.renderer.Get()) return false;
    item.index = static_cast<uint32_t>(at++);
  }
  // A renderer left over, say on an inactive object, also means that the lists differ, and the
  // sorted search decides instead.
  return std::none_of(filters.begin() + static_cast<ptrdiff_t>(at), filters.end(),
                      [](const HolderFilter& holder) { return holder.renderer; });
}

void SceneCullingModels::UpdateAssetLoader() {
  if (sceneMeshLoader_) sceneMeshLoader_->Update();
  // The flag is tested rather than the pointer, as a loader that failed its checks exists without
  // having been initialised.
  if (isMaterialLoaderReady_) sceneMaterialLoader_->Update();
}

void SceneCullingModels::StartCullingForLoad() {
  // SetRendererActive passes over a renderer whose state does not change. Marking all as hidden
  // first makes each one in range a change, so the loaders are asked for it even if it was shown
  // before.
  for (CullingRenderItem& renderer : cullingRenderers_) renderer.SetIsActive(false);
  for (CullingItem& item : cullingList_) item.isActive = false;
  // The centre should be set by now: without one this call only picks up the main camera, and the
  // renderers stay hidden until later passes.
  UpdateCull(kChecksAtLoad);
  UpdateAssetLoader();
}

void SceneCullingModels::Update() {
  // In bundle mode the passes wait for the mesh loader; a scene outside bundles is culled from the
  // start.
  if (!isInitialized_ || (SystemInfos::s_isAssetBundle && !sceneMeshLoader_)) return;
  UpdateCull(kChecksInFrame);
}

void SceneCullingModels::UpdateCull(size_t maxCheckCount) {
  if (!centerPoint_) {
    if (Camera* camera = Cameras::MainCamera()) centerPoint_ = &camera->GetTransform();
    return;
  }
  sweep_.centerPosition = centerPoint_->Position();
  sweep_.Step(cullingList_.size(), maxCheckCount, [this](size_t index) {
    CullingItem& item = cullingList_[index];
    if (!item.transform) return;
    // With culling off, the passes go on and show each child they reach, with no distance test.
    if (!isCullEnable_) return SetCullingObjActive(item, false, true);
    SetCullingObjActive(item, true, sweep_.CalcDistanceVisible(item.cullingDisType, item.postion));
  });
}

void SceneCullingModels::SetCullingObjActive(CullingItem& item, bool isChildRule, bool isVisible) {
  item.isActive = isVisible;
  const std::span<CullingRenderItem> renderers{cullingRenderers_.data() + item.firstRenderer, item.rendererCount};
  // A lone renderer follows its child, and a hidden child hides all its renderers untested.
  const bool isTested = isChildRule && isVisible && renderers.size() > 1;
  const int itemClass = static_cast<int>(item.cullingDisType);
  for (CullingRenderItem& renderer : renderers) {
    const int own = static_cast<int>(renderer.cullingDisType);
    // Under a child of class 8 the renderers of class 0 to 4 are tested by themselves, and those
    // from 5 up follow the child. A child of class 3 or less has none that are tested.
    const bool isOwnTest = isTested && own < kFollowingClass && own < itemClass - kFollowingClassGap;
    SetRendererActive(
        renderer, isOwnTest ? sweep_.CalcDistanceVisible(renderer.cullingDisType, renderer.postion, kChildDistanceLimit)
                            : isVisible);
  }
}

void SceneCullingModels::SetRendererActive(CullingRenderItem& renderer, bool isVisible) {
  // Without a change the loaders are not called, so a renderer that stays in range is requested
  // once, not on every pass.
  if (renderer.isActive == isVisible) return;
  renderer.SetIsActive(isVisible);
  if (sceneMeshLoader_) {
    if (isVisible) {
      sceneMeshLoader_->TryLoadMesh(renderer.index);
    } else {
      sceneMeshLoader_->TryCancelLoadMesh(renderer.index);
    }
  }
  if (!isMaterialLoaderReady_) return;
  if (isVisible) {
    sceneMaterialLoader_->TryLoadMaterial(renderer);
  } else {
    sceneMaterialLoader_->TryCancelLoadMaterial(renderer);
  }
}

}  // namespace Quorvel
