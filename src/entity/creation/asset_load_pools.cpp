/*
 * Keeps a counted record for a bundle and asset name and takes it from request to callback. Load
 * finds or creates the record, adds a hold and queues it by priority; UpdateLoadAsset steps the
 * queued records through the load machine, which fetches from a typed pool or a template source,
 * and calls the waiters once the walk is over. Release drops a hold and at zero frees a loaded
 * record or marks a waiting one for a later walk to free. Dictionaries find a record by id, by
 * names and by delivered asset.
 */
#include "entity/creation/asset_load_pools.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "entity/creation/load_machine.h"
#include "entity/creation/requests.h"
#include "entity/creation/template_source.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/log/logs.h"
#include "foundation/tables/bridge.h"
#include "platform/assets/object_template.h"
#include "pools/core/typed_pool.h"

namespace Quorvel {
namespace {

using Name = std::string_view;
using Waiter = Completion<Object>;

constexpr int kAttachKeepAliveSeconds = 1;

using State = LoadState;

struct AssetItem {
  int id = 0;
  std::string bundleName;
  std::string assetName;
  /// While it is set, the record has one reference in its pool.
  Ref<Object> asset;
  LoadPriority loadPriority = LoadPriority::Normal;
  /// Null for a template, which comes from `templates`.
  WebGLAssetPools* pools = nullptr;
  // Kept from the fetch, since Free has to give the reference back to the source that served it.
  TemplateSource templates;
  std::vector<Waiter> waiters;
  State state = State::None;
  int refCount = 0;
  bool isRetryDownloadAgain = false;
  bool isPreloadAttach = false;
  bool isPreloadRguiData = false;
};

struct Request {
  Name bundleName;
  Name assetName;
  const Type& type;
  Waiter waiter;
  LoadPriority loadPriority;
  bool isRetryDownloadAgain;
  bool isPreloadRguiData;
  bool isPreloadAttach = false;
};

/// A load that has ended. It takes its waiters along, since another completion may queue the record anew.
struct Outcome {
  int id;
  Ref<Object> asset;
  std::vector<Waiter> waiters;
};

struct Service {
  ObjectPool<AssetItem> assetItemPool{[](AssetItem& item) { item = {}; }};
  std::unordered_map<int, AssetItem*> assetItemIdDic;
  /// The keys are views of the records' own names.
  std::map<std::pair<Name, Name>, AssetItem*> abAssetDic;
  std::unordered_map<Ref<Object>, int> usingAssetDic;
  std::array<RLinkedList<AssetItem*>, kLoadPriorityCount> waitLists;
  /// In the order of first use. A stopped pool stays, since its downloads may still come back to it.
  std::vector<std::pair<const Type*, std::unique_ptr<WebGLAssetPools>>> dynamicAssetPools;
  int assetItemIncId = 0;
  bool isInitialized = false;
};

Service& service = *new Service;

AssetItem* FindItem(int id) {
  const auto found = service.assetItemIdDic.find(id);
  return found == service.assetItemIdDic.end() ? nullptr : found->second;
}

RLinkedList<AssetItem*>& WaitListOf(const AssetItem& item) { return service.waitLists[ListIndexOf(item.loadPriority)]; }

bool IsTemplateType(const Type& type) { return &type == &SceneObject::kType || &type == &ObjectTemplate::kType; }

bool IsWaiting(const AssetItem& item) {
  return item.state == State::WaitLoad || item.state == State::Loading ||
         item.state == State::LoadSuccAndPreLoadingAttachAsset || item.state == State::LoadSuccAndPreLoadedAttachAsset;
}

void Notify(const Waiter& waiter, int id, Object* asset) {
  waiter.Call(WebGLBridge::C2LuaInvokeFun_Param_Int_Object, id, asset);
}

AssetItem& FindOrCreate(const Request& request) {
  const auto found = service.abAssetDic.find({request.bundleName, request.assetName});
  if (found != service.abAssetDic.end()) return *found->second;

  AssetItem& item = *service.assetItemPool.Get();
  item.id = ++service.assetItemIncId;
  // The names are copied before the dictionary takes its key, as the key has to view the record's
  // strings and not the request's, which may end with the call.
  item.bundleName = request.bundleName;
  item.assetName = request.assetName;
  item.isRetryDownloadAgain = request.isRetryDownloadAgain;
  item.isPreloadRguiData = request.isPreloadRguiData;
  if (!IsTemplateType(request.type)) item.pools = &AssetLoadPools::GetAssetPoolsInType(request.type);
  service.assetItemIdDic[item.id] = &item;
  service.abAssetDic[{item.bundleName, item.assetName}] = &item;
  return item;
}

// Expects the record to be out of the name dictionary and the wait lists already. It leaves the
// name entry alone because a newer record may own it by now: after a cancel, record 3 can wait to
// be freed while a new load of the same names runs as record 4.
void Free(AssetItem& item) {
  if (item.asset.IsSet()) {
    const auto used = service.usingAssetDic.find(item.asset);
    if (used != service.usingAssetDic.end() && used->second == item.id) service.usingAssetDic.erase(used);
    item.pools ? item.pools->ReleaseAsset(item.bundleName, item.assetName)
               : item.templates.Release(item.bundleName, item.assetName);
  } else if (item.isPreloadRguiData && item.templates.IsEntity()) {
    RGUIPrefabPools::TryCancelLoadPrefab(item.bundleName, item.assetName);
  }
  service.assetItemIdDic.erase(item.id);
  service.assetItemPool.Release(&item);
}

/// How the load machine reaches this service's records.
struct Loads {
  static AssetItem* Find(int id) { return FindItem(id); }
  static bool HasFailed(const AssetItem& item) {
    return item.pools ? item.pools->IsLoadAssetFail(item.bundleName, item.assetName)
                      : item.templates.IsLoadFail(item.bundleName, item.assetName);
  }
  static bool Fetch(AssetItem& item, bool) {
    if (item.pools) {
      item.asset =
          item.pools->TryGetOrLoadAsset(item.bundleName, item.assetName, item.loadPriority, item.isRetryDownloadAgain);
    } else {
      item.templates = TemplateSource::Choose(item.isPreloadRguiData || item.isPreloadAttach);
      item.asset =
          item.templates.TryGetOrLoad(item.bundleName, item.assetName, item.loadPriority, item.isRetryDownloadAgain);
    }
    return item.asset.IsSet();
  }
  static SceneObject* TemplateOf(const AssetItem& item) { return Cast<SceneObject>(item.asset.Get()); }
};
using Machine = LoadMachine<AssetItem, Loads>;

// Takes the record off its list before any callback runs, so that a completion can queue it again
// after a failure. Moving the waiters out leaves the record with none, so a retry calls just those
// who ask for it.
Outcome Finish(AssetItem& item) {
  WaitListOf(item).RemoveValue(&item);
  if (item.state == State::LoadSucc) {
    service.usingAssetDic.try_emplace(item.asset, item.id);
  } else {
    WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format("[AssetLoadPool] UpdateLoadAsset, 加载资源失败： {}, {}",
                                                             item.bundleName, item.assetName));
  }
  return {item.id, item.asset, std::exchange(item.waiters, {})};
}

// Calls the script waiters first and the native ones second, each group in the order of its
// requests. The record is looked up before each call, because an earlier callback may have given
// back the last hold of a loaded record and freed it; the remaining waiters are then passed over.
void Deliver(const Outcome& outcome) {
  for (const bool scripts : {true, false}) {
    for (const Waiter& waiter : outcome.waiters) {
      if ((waiter.funId > 0) == scripts && FindItem(outcome.id)) Notify(waiter, outcome.id, outcome.asset.Get());
    }
  }
}

void UpdateLoadAsset(RLinkedList<AssetItem*>& list) {
  std::vector<int> preloads;
  std::vector<Outcome> outcomes;
  list.Walk([&](const auto* entry) {
    AssetItem& item = *entry->Value;
    if (item.state == State::LoadCancel) {
      // Off the list before Free, which blanks the record and hands it back for reuse while the
      // list would still point at it.
      list.RemoveValue(&item);
      return Free(item);
    }
    Machine::Step(item, preloads);
    if (Machine::IsLoaded(item)) item.state = State::LoadSucc;
    if (item.state == State::LoadSucc || item.state == State::LoadFail) outcomes.push_back(Finish(item));
  });
  Machine::Preload(preloads, kAttachKeepAliveSeconds);
  // Completions wait until the walk has ended, since they may load or release and so change the
  // list being walked.
  for (const Outcome& outcome : outcomes) Deliver(outcome);
}

void Queue(AssetItem& item, LoadPriority priority) {
  item.loadPriority = priority;
  item.state = State::WaitLoad;
  WaitListOf(item).AddLast(&item);
}

int Load(Request request) {
  auto& waitList = service.waitLists[ListIndexOf(request.loadPriority)];
  if (!service.isInitialized) return 0;
  if (!IsInManifest(request.bundleName, request.assetName)) {
    WebGLLogs::LogError(WebGLLogType::Error_One,
                        fmt::format("[AssetLoadPools] LoadAsset失败, 资源不在manifest中 {}, {}", request.bundleName,
                                    request.assetName));
    Notify(request.waiter, 0, nullptr);
    return 0;
  }

  AssetItem& item = FindOrCreate(request);
  // Copied now, as a completion inside this call may release the last hold; Free then blanks the
  // record, and item.id would read 0.
  const int id = item.id;
  item.isPreloadAttach |= request.isPreloadAttach;
  // Counted before any completion runs: a callback that releases its own hold at once takes a new
  // record's count from 1 to 0, not from 0 to -1.
  ++item.refCount;
  if (item.state == State::LoadSucc) {
    Notify(request.waiter, id, item.asset.Get());
    return id;
  }

  item.waiters.push_back(std::move(request.waiter));
  // New and failed records both pass here, so loading a failed asset again is a retry under the
  // same id.
  if (!IsWaiting(item)) {
    Queue(item, request.loadPriority);
    // Walks the whole list of this priority now, so other records queued in it may complete as
    // well before this call returns.
    if (IsServedAtOnce(request.loadPriority)) UpdateLoadAsset(waitList);
  } else if (item.state == State::WaitLoad && request.loadPriority > item.loadPriority) {
    // Has to come before Queue overwrites the priority, which is what tells the list that the
    // record is in. A record past WaitLoad keeps its place.
    WaitListOf(item).RemoveValue(&item);
    Queue(item, request.loadPriority);
  }
  return id;
}

}  // namespace

void AssetLoadPools::Initialize() { service.isInitialized = true; }

void AssetLoadPools::Update() {
  if (!service.isInitialized) return;
  for (auto list = service.waitLists.rbegin(); list != service.waitLists.rend(); ++list) UpdateLoadAsset(*list);
  // Walked by index, as a pool added during the loop may move the vector's storage and invalidate
  // iterators.
  for (size_t i = 0; i < service.dynamicAssetPools.size(); ++i) {
    if (WebGLAssetPools& pools = *service.dynamicAssetPools[i].second; pools.IsInitialized()) pools.Update();
  }
}

void AssetLoadPools::OnGameStop() {
  service.isInitialized = false;
  service.assetItemIncId = 0;
  for (auto& list : service.waitLists) list.Clear();
  service.usingAssetDic.clear();
  // The keys view names inside the records, so this dictionary is emptied before the records are
  // blanked.
  service.abAssetDic.clear();
  for (const auto& [id, item] : std::exchange(service.assetItemIdDic, {})) service.assetItemPool.Release(item);
  for (const auto& [type, pools] : service.dynamicAssetPools) pools->Destroy();
}

void AssetLoadPools::AddBuiltinAssetPool(const Type& poolType, WebGLAssetPools& pools) {
  BuiltinAssetPools::Add(poolType, pools);
}

WebGLAssetPools& AssetLoadPools::GetAssetPoolsInType(const Type& type) {
  if (WebGLAssetPools* builtin = BuiltinAssetPools::Find(IsTemplateType(type) ? ObjectTemplate::kType : type)) {
    return *builtin;
  }
  auto& dynamic = service.dynamicAssetPools;
  auto entry = std::ranges::find_if(dynamic, [&](const auto& each) { return each.first == &type; });
  // Records keep raw pointers to these pools. They survive the vector's growth because only the
  // owning pointers move.
  if (entry == dynamic.end()) entry = dynamic.emplace(entry, &type, std::make_unique<WebGLAssetPools>());
  if (!entry->second->IsInitialized()) entry->second->Initialize(type, {});
  return *entry->second;
}

int AssetLoadPools::LoadAsset(Name bundleName, Name assetName, const Type& type, Complete complete,
                              LoadPriority priority, bool isRetry, bool isPreloadRguiData) {
  return Load({bundleName, assetName, type, {std::move(complete)}, priority, isRetry, isPreloadRguiData});
}

int AssetLoadPools::LoadAssetInId(int bundleId, int assetId, const Type& type, Complete complete, LoadPriority priority,
                                  bool isRetry, bool isPreloadRguiData) {
  return LoadAsset(NameInId(bundleId), NameInId(assetId), type, std::move(complete), priority, isRetry,
                   isPreloadRguiData);
}

int AssetLoadPools::LuaLoadAssetInId(int bundleId, int assetId, const Type& type, int funId, LoadPriority priority,
                                     bool isRetry, bool isPreloadRguiData) {
  return Load({NameInId(bundleId), NameInId(assetId), type, {.funId = funId}, priority, isRetry, isPreloadRguiData});
}

int AssetLoadPools::LoadAssetAttachInId(int bundleId, int assetId, const Type& type, Complete complete,
                                        LoadPriority priority, bool isRetry, bool isPreloadRguiData) {
  return Load(
      {NameInId(bundleId), NameInId(assetId), type, {std::move(complete)}, priority, isRetry, isPreloadRguiData, true});
}

int AssetLoadPools::LuaLoadAssetAttachInId(int bundleId, int assetId, const Type& type, int funId,
                                           LoadPriority priority, bool isRetry, bool isPreloadRguiData) {
  return Load(
      {NameInId(bundleId), NameInId(assetId), type, {.funId = funId}, priority, isRetry, isPreloadRguiData, true});
}

Object* AssetLoadPools::TryGetAsset(Name bundleName, Name assetName, const Type& type) {
  // The caller gets no id, so the hold on a returned asset is given back through ReleaseInObj. A
  // refused load gives 0, which no record has.
  const AssetItem* item =
      FindItem(LoadAsset(bundleName, assetName, type, nullptr, LoadPriority::LogicSync, false, false));
  if (item && item->asset) return item->asset.Get();
  Log::Error("[AssetLoadPool] TryGetAsset 失败，AB包资源可能未在池中！ {}, {}, {}", bundleName, assetName, type.name);
  return nullptr;
}

Object* AssetLoadPools::TryGetAssetInId(int bundleNameId, int assetNameId, const Type& type) {
  return TryGetAsset(NameInId(bundleNameId), NameInId(assetNameId), type);
}

void AssetLoadPools::Release(int assetItemId) {
  if (assetItemId < 1 || !service.isInitialized) return;
  AssetItem* item = FindItem(assetItemId);
  if (!item) return Log::Error("[AssetLoadPools] Release, BigBug，找不到对应的AssetItem: {}", assetItemId);
  if (--item->refCount < 0) {
    Log::Error("[AssetLoadPool] Release，引用计数小于0！ {}, {}, {}", item->bundleName, item->assetName,
               item->refCount);
  }
  // A failed record stays in the id and name dictionaries with no holds, so the next load of its
  // names finds it and tries again.
  if (item->refCount != 0 || item->state == State::LoadFail) return;

  // From here on a new load of these names makes a record of its own instead of reviving this one.
  service.abAssetDic.erase({item->bundleName, item->assetName});
  if (item->state == State::LoadSucc) return Free(*item);
  // The record is still in a wait list, perhaps in the middle of a walk, so the walk that next
  // meets it there frees it.
  item->state = State::LoadCancel;
}

bool AssetLoadPools::ReleaseInObj(Object* asset) {
  if (!service.isInitialized || !asset) return false;
  const auto used = service.usingAssetDic.find(asset);
  if (used == service.usingAssetDic.end()) {
    Log::Error("[AssetLoadPools] ReleaseInOb, assetItem未在使用中 , , {}", asset->Name());
    return false;
  }
  Release(used->second);
  return true;
}

int AssetLoadPools::AssetCount() { return static_cast<int>(service.abAssetDic.size()); }

}  // namespace Quorvel
