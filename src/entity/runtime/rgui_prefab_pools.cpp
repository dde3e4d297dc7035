/*
 * Lends out templates by bundle and asset name, and counts who holds them and the data behind
 * them. A template is either an identifier, a small object that carries the two names, or a tree
 * built over several frames under an inactive root. Callers ask again until the answer is no
 * longer null; each hand-out adds one holder to the item and one to its data blob, and needs one
 * matching release. Update later frees blobs and built templates that have gone without holders
 * for long enough. Initialize has to come first, since nothing is handed out without the root.
 */
#include "entity/runtime/rgui_prefab_pools.h"

#include <list>
#include <map>

#include "entity/data/rgui_datas.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr int kStartIdentifierCount = 512;
// Each scan has this many units a frame, of which looking at an item costs one.
constexpr int kScanBudget = 10;
// With a budget of 10, at most two blobs go in a frame (10, 4, -2), but only one template (10,
// -1).
constexpr int kReleaseBlobCost = 6;
constexpr int kDestroyPrefabCost = 11;

using LoadState = RGUIPrefabPools::LoadState;
using Holders = RGUIPrefabPools::Holders;
using PrefabItem = RGUIPrefabPools::PrefabItem;

/// Items by bundle and asset name. The keys are views of the items' own names.
class PrefabItems {
 public:
  PrefabItem* Find(std::string_view abName, std::string_view assetName) const {
    const auto found = items_.find({abName, assetName});
    return found == items_.end() ? nullptr : found->second.get();
  }

  PrefabItem& Add(std::string_view abName, std::string_view assetName) {
    auto item = std::make_unique<PrefabItem>();
    item->abName = abName;
    item->assetName = assetName;
    // The key must view the item's own strings, not the arguments, which may end first. The item
    // lives on the heap, so its strings stay put when the pointer moves into the map.
    const Key key{item->abName, item->assetName};
    return *items_.emplace(key, std::move(item)).first->second;
  }

  void Remove(const PrefabItem& item) { items_.erase(items_.find({item.abName, item.assetName})); }

 private:
  using Key = std::pair<std::string_view, std::string_view>;

  std::map<Key, std::unique_ptr<PrefabItem>> items_;
};

struct Pools {
  Ref<Transform> prefabPoolRoot;
  std::vector<Ref<SceneObject>> prefabIdentifierPool;
  PrefabItems prefabIdentifierDic;
  PrefabItems prefabDic;
  // Every item of `prefabDic` once, from its creation until its removal, held or not.
  std::list<PrefabItem*> waitDestroyPrefabList;
  std::map<int, Holders> rguiDataDic;
  // The keys of `rguiDataDic`, once each, held or not; both are changed together.
  std::list<int> waitReleaseRguiDataList;
  float releaseRguiDataTime = 0;
};

Pools pools;

float BlobLifetimeFor(MemoryCapacity capacity) {
  switch (capacity) {
    case MemoryCapacity::Big: return 900;
    case MemoryCapacity::Normal: return 600;
    default: return 300;
  }
}

/// Takes items from the front and puts those that stay at the back, so that the next frame goes on where this ends.
/// The links themselves move, since a deque that is turned like this allocates as it creeps along.
template <class T, class TryRemove>
void Scan(std::list<T>& list, int removalCost, TryRemove tryRemove) {
  int budget = kScanBudget;
  for (size_t left = list.size(); left > 0 && budget > 0; --left) {
    std::list<T> taken;
    // Out of the list while the callback runs, so changes that it makes to the list do not touch
    // this item. What is removed ends with `taken`.
    taken.splice(taken.end(), list, list.begin());
    const bool isRemoved = tryRemove(taken.front());
    if (!isRemoved) list.splice(list.end(), taken);
    budget -= isRemoved ? removalCost : 1;
  }
}

SceneObject* HandOut(PrefabItem& item) {
  // One holder for the item and one for its blob; the release functions take back the same pair.
  // The blob and the object must be there by now.
  item.Take();
  RGUIPrefabPools::IncRguiDataRefCount(*item.rguiData);
  return item.prefab.Get();
}

bool TakeLoadedBlob(PrefabItem& item) {
  // A blob that the index has let go is not kept alive here.
  item.rguiData = RGUIDatas::GetRGUIDataInAbName(item.abName);
  if (!item.rguiData) return false;
  item.rguiDataLoadState = LoadState::LoadSucc;
  return true;
}

/// Asks the index every time: a blob that nobody held may have been released since the last.
bool TryLoadRGuiData(PrefabItem& item, LoadPriority priority, bool isRetry) {
  if (TakeLoadedBlob(item)) return true;
  LoadState& state = item.rguiDataLoadState;
  // A failure stands until a caller asks for a retry, so that polling does not start the same load
  // again and again.
  if (state == LoadState::LoadFail && !isRetry) return false;

  if (state != LoadState::Loading || RGUIDatas::GetLoadState(item.abName) == RGUIDatas::LoadState::None) {
    RGUIDatas::LoadRGUIDataInAbName(item.abName, priority);
    if (TakeLoadedBlob(item)) return true;
  }
  const bool hasFailed = !RGUIDatas::HasRGUIData(item.abName) || RGUIDatas::IsLoadAssetFail(item.abName);
  state = hasFailed ? LoadState::LoadFail : LoadState::Loading;
  return false;
}

bool TryLoadUILod(PrefabItem& item, LoadPriority priority, bool isRetry) {
  const RGUIPrefabPools::LodPackages& packages = RGUIPrefabPools::lodPackages;
  LoadState& state = item.uiLodLoadState;
  if (state == LoadState::LoadFail && isRetry) state = LoadState::None;
  if (state == LoadState::None) {
    // Without hooks, for LogicSync, for a bundle that is to stay and for an asset without need,
    // the step counts as done at once. That answer is kept with the item, so a later call with
    // another priority does not ask again.
    const bool isNeeded = packages.isNeeded && priority != LoadPriority::LogicSync &&
                          !WebGLBundleCache::IsBundleDontDestory(item.abName) &&
                          packages.isNeeded(item.abName, item.assetName);
    state = isNeeded ? LoadState::Loading : LoadState::LoadSucc;
    if (isNeeded) packages.load(item.abName, item.assetName, priority);
  }
  if (state == LoadState::Loading) {
    // This state is reached only if `isNeeded` was set, so `load` and `isComplete` have to be set
    // along with it. The failure test comes last and outweighs completion.
    if (packages.isComplete(item.abName, item.assetName)) state = LoadState::LoadSucc;
    if (RGUIDatas::IsLoadAssetFail(item.abName)) state = LoadState::LoadFail;
  }
  return state == LoadState::LoadSucc;
}

SceneObject* NewIdentifierObject() {
  auto* go = New<SceneObject>("None");
  go->GetTransform().SetParent(pools.prefabPoolRoot.Get(), false);
  go->AddComponent<RGUIPrefabIdentifier>();
  return go;
}

PrefabItem& GetOrCreatePrefabIdentifierItem(std::string_view abName, std::string_view assetName) {
  PrefabItem* item = pools.prefabIdentifierDic.Find(abName, assetName);
  if (!item) item = &pools.prefabIdentifierDic.Add(abName, assetName);
  if (item->prefab) return *item;

  // Entries whose object has ended are dropped on the way: each is popped before the loop tests
  // whether it gave a living object.
  for (auto& idle = pools.prefabIdentifierPool; !item->prefab && !idle.empty(); idle.pop_back()) {
    item->prefab = idle.back();
  }
  if (!item->prefab) item->prefab = NewIdentifierObject();
  item->prefab->SetName(assetName);
  auto& identifier = *item->prefab->GetComponent<RGUIPrefabIdentifier>();
  identifier.abName = abName;
  identifier.assetName = assetName;
  identifier.isTransformInitialized = false;
  return *item;
}

void CancelBuild(PrefabItem& item) {
  if (item.prefabLoadState != LoadState::Loading) return;
  item.prefabLoadState = LoadState::None;
  RGUIGameObjects::TryCancelAsyncInstantiateGameObject(std::exchange(item.asyncCreaterId, 0), true);
}

void StartBuild(PrefabItem& item, LoadPriority priority) {
  item.asyncCreaterId =
      RGUIGameObjects::TryAsyncInstantiate(item.abName, item.assetName, pools.prefabPoolRoot.Get(), priority).id;
  item.prefabLoadState = item.asyncCreaterId ? LoadState::Loading : LoadState::LoadFail;
  // Nobody holds it yet. If the caller does not come back, Update drops the item once the time is
  // over; HandOut stops the clock.
  if (item.asyncCreaterId && item.refCount == 0) item.StartCountdown();
}

void PollBuild(PrefabItem& item) {
  // Forgotten meanwhile: an awake hook may ask for this same template, and the id is dead once the job is taken.
  const int id = std::exchange(item.asyncCreaterId, 0);
  // A nested request for the same template ends here, with the build still marked as loading.
  if (id == 0) return;
  const auto [root, isError] = RGUIGameObjects::TryGetAsyncInstantiateGameObject(id);
  if (root) {
    item.prefab = root->GetGameObject();
    item.prefabLoadState = LoadState::LoadSucc;
  } else if (isError) {
    RGUIGameObjects::TryCancelAsyncInstantiateGameObject(id, true);
    item.prefabLoadState = LoadState::LoadFail;
    Log::Error("[RGUIPrefabPools] TryAsyncCreatePrefab BigBug!! 正确取消异步创建: {}", item.assetName);
  } else {
    item.asyncCreaterId = id;
  }
}

bool TryAsyncCreatePrefab(PrefabItem& item, LoadPriority priority, bool isRetry) {
  const LoadState& state = item.prefabLoadState;
  // The finished template was destroyed from outside, so it is built anew.
  const bool isLost = state == LoadState::LoadSucc && !item.prefab;
  if (state == LoadState::None || (state == LoadState::LoadFail && isRetry) || isLost) StartBuild(item, priority);
  // `state` is a reference and sees what StartBuild has just set, so a build that ends in its
  // first step is handed out in the same call.
  if (state == LoadState::Loading) PollBuild(item);
  return state == LoadState::LoadSucc;
}

/// One holder of the item's blob fewer, if it has one.
void DropBlob(const PrefabItem& item) {
  if (item.rguiData) RGUIPrefabPools::DecRguiDataRefCount(*item.rguiData);
}

}  // namespace

void RGUIPrefabPools::Holders::Take() {
  ++refCount;
  lastReleaseTime.reset();
}

void RGUIPrefabPools::Holders::StartCountdown() { lastReleaseTime = SRPTime::GetFrameTime(); }

bool RGUIPrefabPools::Holders::HasExpired(float seconds) const {
  // False while there are holders, as Take clears the time. Released at 100 with a lifetime of
  // 300, it expires from 400 on.
  return lastReleaseTime && SRPTime::GetFrameTime() - *lastReleaseTime >= seconds;
}

void RGUIPrefabPools::IncRguiDataRefCount(const RGUIData& rguiData) {
  const auto [entry, isNew] = pools.rguiDataDic.try_emplace(rguiData.rguiDataId);
  // An entry whose count fell to 0 stays until Update drops it, so a blob taken again meanwhile is
  // not listed twice.
  if (isNew) pools.waitReleaseRguiDataList.push_back(rguiData.rguiDataId);
  entry->second.Take();
}

void RGUIPrefabPools::DecRguiDataRefCount(const RGUIData& rguiData) {
  const auto entry = pools.rguiDataDic.find(rguiData.rguiDataId);
  if (entry == pools.rguiDataDic.end()) return;
  Holders& blob = entry->second;
  if (--blob.refCount == 0) blob.StartCountdown();
  if (blob.refCount < 0) {
    Log::Error("[RGUIPrefabPool] DecRguiDataRefCount, BigBug!!!, 引用计数小于0, {}, {}", rguiData.rguiDataId,
               blob.refCount);
  }
}

const PrefabItem* RGUIPrefabPools::TryGetPrefabItem(std::string_view abName, std::string_view assetName) {
  return pools.prefabDic.Find(abName, assetName);
}

const PrefabItem* RGUIPrefabPools::TryGetPrefabIdentifierItem(std::string_view abName, std::string_view assetName) {
  return pools.prefabIdentifierDic.Find(abName, assetName);
}

void RGUIPrefabPools::Initialize() {
  RGUINode& root = *RGUIGameObjects::CreateEmptyNode("RguiPrefabPool");
  root.MarkLogicRootTransform();
  root.SetGoActive(false);
  root.GetGameObject()->KeepAcrossSceneLoads();
  pools.prefabPoolRoot = root.transform;
  for (int i = 0; i < kStartIdentifierCount; ++i) pools.prefabIdentifierPool.push_back(NewIdentifierObject());
  pools.releaseRguiDataTime = BlobLifetimeFor(WebGLMemory::memoryCapacity);
}

void RGUIPrefabPools::OnGameStop() {
  if (pools.prefabPoolRoot) DestroyImmediate(&pools.prefabPoolRoot->GetObject());
  // The counts and timers go with the items, and the empty root makes later requests return null
  // until the next Initialize.
  pools = {};
}

void RGUIPrefabPools::Update() {
  Scan(pools.waitReleaseRguiDataList, kReleaseBlobCost, [](int rguiDataId) {
    if (!pools.rguiDataDic[rguiDataId].HasExpired(pools.releaseRguiDataTime)) return false;
    RGUIDatas::ReleaseRGUIData(rguiDataId);
    pools.rguiDataDic.erase(rguiDataId);
    return true;
  });
  Scan(pools.waitDestroyPrefabList, kDestroyPrefabCost, [](PrefabItem* item) {
    if (!item->HasExpired(kDestroyPrefabSeconds)) return false;
    CancelBuild(*item);
    // The object is read first, as Remove frees the item. The item goes before the object does, so
    // that whatever runs during the destruction finds no item with a dying template.
    SceneObject* built = item->prefab.Get();
    pools.prefabDic.Remove(*item);
    RGUIGameObjects::Destroy(built);
    return true;
  });
}

SceneObject* RGUIPrefabPools::TryGetPrefabIdentifier(std::string_view abName, std::string_view assetName,
                                                     LoadPriority priority, bool isRetryDownloadAgain) {
  if (!RGUIEngine::IsOpen() || !pools.prefabPoolRoot) return nullptr;
  PrefabItem& item = GetOrCreatePrefabIdentifierItem(abName, assetName);
  const bool hasBlob = TryLoadRGuiData(item, priority, isRetryDownloadAgain);
  if (hasBlob && !RGUIDatas::TryGetNodeTreeItem(abName, assetName)) {
    item.rguiDataLoadState = LoadState::LoadFail;
    return nullptr;
  }
  // Asked for even while the blob is still on its way, so that both loads run side by side.
  const bool hasLod = TryLoadUILod(item, priority, isRetryDownloadAgain);
  return hasBlob && hasLod ? HandOut(item) : nullptr;
}

void RGUIPrefabPools::ReleasePrefabIdentifier(std::string_view abName, std::string_view assetName) {
  PrefabItem* item = pools.prefabIdentifierDic.Find(abName, assetName);
  if (!item) return;
  if (--item->refCount < 0) {
    return Log::Error("[RGUIPrefabPool] ReleasePrefabIdentifier, BigBug!!!, 引用计数小于0, {}, {}, {}", abName,
                      assetName, item->refCount);
  }
  DropBlob(*item);
  // Identifiers have no countdown: the last release gives the object back at once, while the blob
  // still waits out its own.
  if (item->refCount > 0) return;

  if (SceneObject* go = item->prefab.Get()) {
    // It will stand for another template, which those who knew it as this one must not get.
    go->Recycle();
    for (Component* component : go->Components()) component->Recycle();
    pools.prefabIdentifierPool.push_back(go);
  }
  pools.prefabIdentifierDic.Remove(*item);
}

SceneObject* RGUIPrefabPools::TryGetOrLoadPrefab(std::string_view abName, std::string_view assetName,
                                                 LoadPriority priority, bool isRetryDownloadAgain) {
  if (!RGUIDatas::IsRGUIPrefab(abName, assetName) || !pools.prefabPoolRoot) return nullptr;
  PrefabItem* item = pools.prefabDic.Find(abName, assetName);
  if (!item) item = pools.waitDestroyPrefabList.emplace_back(&pools.prefabDic.Add(abName, assetName));
  // The build needs the blob's tree, so it does not start before that is loaded.
  const bool isReady = TryLoadRGuiData(*item, priority, isRetryDownloadAgain) &&
                       TryAsyncCreatePrefab(*item, priority, isRetryDownloadAgain);
  return isReady ? HandOut(*item) : nullptr;
}

void RGUIPrefabPools::ReleasePrefab(std::string_view abName, std::string_view assetName) {
  PrefabItem* item = pools.prefabDic.Find(abName, assetName);
  if (!item) return;
  CancelBuild(*item);
  // After a build was called off above, the state is None and the count is left alone. The blob
  // loses a holder only if the item still had one to lose.
  if (item->prefabLoadState == LoadState::LoadSucc && --item->refCount >= 0) DropBlob(*item);
  if (item->refCount == 0) item->StartCountdown();
  if (item->refCount < 0) {
    Log::Error("[RGUIPrefabPool] ReleasePrefab, BigBug!!!, 引用计数小于0, {}, {}, {}", abName, assetName,
               item->refCount);
  }
}

void RGUIPrefabPools::TryCancelLoadPrefab(std::string_view abName, std::string_view assetName) {
  if (PrefabItem* item = pools.prefabDic.Find(abName, assetName)) CancelBuild(*item);
}

bool RGUIPrefabPools::IsLoadAssetFail(std::string_view abName, std::string_view assetName, bool isPrefab) {
  const PrefabItem* item = (isPrefab ? pools.prefabDic : pools.prefabIdentifierDic).Find(abName, assetName);
  // The second stage differs: the build for templates, the LOD packages for identifiers. An item
  // that is not known has not failed.
  const LoadState next = !item ? LoadState::None : isPrefab ? item->prefabLoadState : item->uiLodLoadState;
  return item && (item->rguiDataLoadState == LoadState::LoadFail || next == LoadState::LoadFail);
}

}  // namespace Quorvel
