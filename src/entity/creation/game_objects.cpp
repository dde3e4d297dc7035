/*
 * Turns a creation call into a record with an id, and a release into either a mark on that record
 * or the parking or end of its object, depending on how far the record has come. Begin hands the
 * record to the queues, while TryGetOrCreate goes past them and builds the object inside the call.
 * Records are found by id in goItemIdDic and, while their object is in use, by object in
 * usingGoItemDic; DestroyItem takes them out of both. Creation gives nothing before Initialize,
 * and queued work, delayed releases and the sweeps advance in Update.
 */
#include "entity/creation/game_objects.h"

#include "entity/components/rgui_entity.h"
#include "entity/creation/go_items.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/log/logs.h"
#include "velmora/core/pooled_objects.h"

namespace Quorvel {

using namespace GoItems;

// Never deleted, so no static destructor takes the records away from code that still runs at exit.
Records& GoItems::records = *new Records;

namespace {

using Name = std::string_view;

// Ids and not pointers, because a record may be freed and used for another creation before the
// next update. Find then gives null for the old id.
std::vector<int> delayDestroyList;

// The names are views, which NewItem copies into the record's strings, so the caller's text need
// only last for the call.
struct Request {
  Name bundleName;
  Name assetName;
  bool useGoPool;
  Completion<SceneObject> complete;
  LoadPriority loadPriority;
  Transform* parent = nullptr;
  GameObjects::Requester iRequester = nullptr;
};

enum class Attachments { OnDemand, Preload };

// The record is in goItemIdDic and waitDestroyList from here on but in no queue. The destroy sweep
// passes over it until it has lost a finished object or has been parked.
GoItem& NewItem(Request request, Attachments attachments) {
  GoItem& item = *records.goItemPool.Get();
  // Counts before it assigns, so the first id is 1 and 0 stays free to mean that nothing was
  // created.
  item.id = ++records.goItemIncId;
  item.bundleName = request.bundleName;
  item.assetName = request.assetName;
  item.useGoPool = request.useGoPool;
  item.complete = std::move(request.complete);
  item.loadPriority = request.loadPriority;
  item.parent = request.parent;
  item.iRequester = std::move(request.iRequester);
  item.isPreloadAttach = attachments == Attachments::Preload;
  item.templates = TemplateSource::Choose(item.isPreloadAttach);
  records.goItemIdDic[item.id] = &item;
  records.waitDestroyList.AddLast(&item);
  return item;
}

int Begin(Request request, Attachments attachments = Attachments::OnDemand) {
  ListIndexOf(request.loadPriority);
  if (!records.isInitialized) return 0;
  // Checked before a record exists, so a refusal has nothing to undo and the completion is dropped
  // uncalled.
  if (!IsInManifest(request.bundleName, request.assetName)) {
    WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format("[GameObjects] Create失败, 资源不在manifest中 {}, {}",
                                                             request.bundleName, request.assetName));
    return 0;
  }
  GoItem& item = NewItem(std::move(request), attachments);
  // Taken before Queue, which may load, create and complete an urgent record at once. If its
  // completion releases it, the record's own id no longer belongs to this creation.
  const int id = item.id;
  Queue(item);
  return id;
}

GoItem* FindUsing(SceneObject* go) {
  const auto found = records.usingGoItemDic.find(go);
  return found == records.usingGoItemDic.end() ? nullptr : found->second;
}

void DestroyObject(SceneObject* go) { RGUIEngine::IsOpen() ? RGUIGameObjects::Destroy(go) : Destroy(go); }

void DestroyOrPark(GoItem& item) {
  // Makes a repeated release harmless. An id released twice with a delay is listed twice; the
  // second time it has no record, or one whose state says that it is parked.
  if (item.state != State::LoadSuccAndCreated) return;
  records.usingGoItemDic.erase(item.go);
  // The order of the tests matters: TryPark dereferences the object, so it must come after
  // IsValidGo, and it leaves the record untouched when it refuses.
  if (!item.useGoPool || !IsValidGo(item) || !TryPark(item)) DestroyItem(item);
}

void UpdateDelayedReleases() {
  // By index: an object's hooks may release more.
  for (size_t i = 0; i < delayDestroyList.size(); ++i) {
    if (GoItem* item = Find(delayDestroyList[i])) DestroyOrPark(*item);
  }
  // The loop reads the size anew in each round, so ids added meanwhile have been served by now and
  // none is lost here.
  delayDestroyList.clear();
}

// Reports and changes nothing: IsValidGo reaches its verdict from the node by itself.
void LogInconsistencies(const GoItem& item, const SceneObject& go) {
  constexpr std::string_view kPrefix = "[GameObejcts] IsValidGo, BigBug!!!!";
  const auto* entity = go.GetComponent<RGUIEntity>();
  const RGUINode* node = entity ? entity->node : nullptr;
  if (entity && (entity->createFlag & NodeCreateFlag::NodeAsyncCreating)) {
    Log::Error("{} 该Entity正在异步创建中，未正确取消异步创建：{}", kPrefix, go.Name());
  }
  if (!node) return Log::Error("{} 找不到对应的Nod节点：{}, {}", kPrefix, item.assetName, go.Name());
  if (node->IsDestroy()) Log::Error("{} Go已被删除 {}", kPrefix, go.Name());
  if (node->nodeId != item.rguiNodeId) {
    Log::Error("{} nodeId对不上 {}, {}, {}, {}", kPrefix, item.assetName, go.Name(), item.rguiNodeId, node->nodeId);
  }
}

}  // namespace

GoItem* GoItems::Find(int id) {
  const auto found = records.goItemIdDic.find(id);
  return found == records.goItemIdDic.end() ? nullptr : found->second;
}

// Without the entity runtime it is enough that the object exists. With it, the object also needs a
// node that is not dying.
bool GoItems::IsValidGo(const GoItem& item) {
  const SceneObject* go = item.go.Get();
  if (!go || !RGUIEngine::IsOpen()) return go != nullptr;
  if (RGUIEngine::IsDebug()) LogInconsistencies(item, *go);
  const RGUINode* node = RGUINodeTree::GetNodeInGo(go);
  return node && !node->IsDie();
}

void GoItems::DestroyItem(GoItem& item) {
  // Object and requester are taken out first, because the record goes back to the pool before they
  // are used and must not be read after that.
  const Ref<SceneObject> go = item.go;
  const GameObjects::Requester requester = std::move(item.iRequester);
  // A record whose object was handed on by TryGetGoInPool has none set any more, so the object,
  // which lives on under another record, stays counted.
  if (go.IsSet()) --records.goCount;
  // Needs the record's names and source, so it has to run before the record is given back.
  if (item.prefab.IsSet()) item.templates.Release(item.bundleName, item.assetName);
  records.usingGoItemDic.erase(go);
  records.goItemIdDic.erase(item.id);
  records.waitDestroyList.RemoveValue(&item);
  records.goItemPool.Release(&item);

  // Last, since these run other people's code.
  DestroyObject(go.Get());
  if (requester) requester->Dispose();
}

void GameObjects::Initialize() {
  records.isInitialized = true;
  RGUINodeTree::onDestroyGo = &OnDestroyRGUIGo;
  RGUIGameObjectPool::isGoInUse = [](SceneObject& go) { return IsGoUsing(&go); };
  Velmora::PooledObjects::createAttachEffect = [](std::string_view bundle, std::string_view asset, Transform* parent,
                                                  Velmora::PooledObjects::Arrived arrived) {
    return Create(bundle, asset, /*useGoPool=*/true, std::move(arrived), LoadPriority::AttachEffect, parent);
  };
  Velmora::PooledObjects::release = [](int id, bool isDelayDestroy) { Release(id, nullptr, isDelayDestroy); };
  // Chooses the kind of pool root and the life times from the state the entity runtime has at this
  // moment.
  StartParking();
}

// Cleanups and delayed releases run ahead of the queues, so that an object freed by them can serve
// a creation in the same update.
void GameObjects::Update() {
  if (!records.isInitialized) return;
  UpdateCleanups();
  UpdateDelayedReleases();
  UpdateDelayedParking();
  UpdateDestroy();
  UpdateQueues();
}

void GameObjects::OnGameStop() {
  // Comes first, so that a creation asked for by a hook during the teardown is refused.
  records.isInitialized = false;
  Velmora::PooledObjects::createAttachEffect = nullptr;
  Velmora::PooledObjects::release = nullptr;
  // Ids start again at 1, so an id from before the stop may afterwards name a different creation.
  records.goItemIncId = records.goCount = 0;
  records.usingGoItemDic.clear();
  records.waitDestroyList.Clear();
  delayDestroyList.clear();
  ClearQueues();
  // The map is emptied before the loop, so whatever Destroy sets off finds no record by id while
  // the records are being given back.
  for (const auto& [id, item] : std::exchange(records.goItemIdDic, {})) {
    // One without a parent was kept across scene loads, and would outlive the restart with nobody to release it.
    if (item->go && !item->go->GetTransform().Parent()) Destroy(item->go);
    records.goItemPool.Release(item);
  }
  // Objects below the pool root have a parent and were passed over by the loop. They go with the
  // root.
  StopParking();
}

int GameObjects::Create(Name bundleName, Name assetName, bool useGoPool, Complete complete, LoadPriority priority,
                        Transform* parent) {
  return Begin({bundleName, assetName, useGoPool, {std::move(complete)}, priority, parent});
}

int GameObjects::CreateInId(int bundleId, int assetId, bool useGoPool, Complete complete, LoadPriority priority,
                            Transform* parent) {
  return Create(NameInId(bundleId), NameInId(assetId), useGoPool, std::move(complete), priority, parent);
}

// Differs from CreateInId in the completion alone, which holds the id of a script function in
// place of a callable.
int GameObjects::LuaCreateInId(int bundleId, int assetId, bool useGoPool, int funId, LoadPriority priority,
                               Transform* parent) {
  return Begin({NameInId(bundleId), NameInId(assetId), useGoPool, {.funId = funId}, priority, parent});
}

// Passes no parent, so Adopt keeps a new object across scene loads if it ends up without one.
int GameObjects::CreateInIdWithRequester(int bundleId, int assetId, bool useGoPool, Complete complete,
                                         LoadPriority priority, Requester requester) {
  return Begin(
      {NameInId(bundleId), NameInId(assetId), useGoPool, {std::move(complete)}, priority, {}, std::move(requester)});
}

int GameObjects::CreateAndAttachInId(int bundleId, int assetId, bool useGoPool, Complete complete,
                                     LoadPriority priority, Transform* parent) {
  return Begin({NameInId(bundleId), NameInId(assetId), useGoPool, {std::move(complete)}, priority, parent},
               Attachments::Preload);
}

int GameObjects::LuaCreateAndAttachInId(int bundleId, int assetId, bool useGoPool, int funId, LoadPriority priority,
                                        Transform* parent) {
  return Begin({NameInId(bundleId), NameInId(assetId), useGoPool, {.funId = funId}, priority, parent},
               Attachments::Preload);
}

int GameObjects::CreateAndAttachInIdWithRequester(int bundleId, int assetId, bool useGoPool, Complete complete,
                                                  LoadPriority priority, Requester requester) {
  return Begin(
      {NameInId(bundleId), NameInId(assetId), useGoPool, {std::move(complete)}, priority, {}, std::move(requester)},
      Attachments::Preload);
}

SceneObject* GameObjects::TryGetOrCreate(Name bundleName, Name assetName, bool useGoPool, Transform* parent) {
  if (!records.isInitialized) return nullptr;
  // NewItem asks Choose with the same false, so the record later gives the template back to the
  // kind of source that it came from.
  const TemplateSource templates = TemplateSource::Choose(false);
  SceneObject* prefab = templates.TryGetOrLoad(bundleName, assetName, LoadPriority::LogicSync, templates.IsEntity());
  if (!prefab) return nullptr;

  GoItem& item =
      NewItem({bundleName, assetName, useGoPool, {}, LoadPriority::LogicSync, parent}, Attachments::OnDemand);
  const int id = item.id;
  // Hands the reference on the template to the record, which DestroyItem gives back.
  item.prefab = prefab;
  CreateNow(item);
  // Hooks run by CreateNow may have released the object. The record's memory can then belong to
  // another creation, which the id reveals.
  return item.id == id ? item.go.Get() : nullptr;
}

SceneObject* GameObjects::TryGetOrCreateInId(int bundleNameId, int assetNameId, bool useGoPool, Transform* parent) {
  return TryGetOrCreate(NameInId(bundleNameId), NameInId(assetNameId), useGoPool, parent);
}

void GameObjects::Release(int goItemId, Cleanup cleanup, bool isDelayDestroy) {
  GoItem* item = Find(goItemId);
  if (!item) return;
  // A record may be released after its object is made but before CompleteAll. If it is parked it
  // is still found by its id, so the completion must be gone.
  item->complete = {};
  // A record that waits somewhere is only marked here; the pass that meets it frees it.
  switch (item->state) {
    case State::WaitLoad:
    case State::Loading:
    case State::LoadSuccAndPreLoadingAttachAsset:
    case State::LoadSuccAndPreLoadedAttachAsset: item->state = State::LoadCancel; return;
    case State::LoadSuccAndCreating: item->state = State::LoadSuccButCancelCreate; return;
    case State::LoadSuccAndAsyncCreating:
      // The record stays in the list of unfinished creations, whose next pass finds this state and
      // frees it.
      item->state = State::LoadSuccButCancelCreate;
      return RGUIGameObjects::TryCancelAsyncInstantiateGameObject(std::exchange(item->rguiAsyncCreaterId, 0), true);
    case State::LoadSuccAndCreated:
      // Kept for a finished object alone. For one that never came there is nothing to clean up and
      // the callback is dropped.
      item->cleanup = std::move(cleanup);
      // When delayed, the state does not change, so until the next update the object still counts
      // as in use and complete.
      return isDelayDestroy ? delayDestroyList.push_back(goItemId) : DestroyOrPark(*item);
    default: return;
  }
}

bool GameObjects::ReleaseInObj(Object* obj, Cleanup cleanup) {
  auto* go = Cast<SceneObject>(obj);
  // While creation is off usingGoItemDic is empty, so the object is ended here and the result is
  // still false.
  if (go && !records.isInitialized) DestroyObject(go);
  const GoItem* item = FindUsing(go);
  if (item) Release(item->id, std::move(cleanup));
  return item != nullptr;
}

// The record's handle goes stale by itself, and the destroy sweep then frees the record.
void GameObjects::OnDestroyRGUIGo(Ref<SceneObject> gameObject, int /*nodeId*/) {
  records.usingGoItemDic.erase(gameObject);
}

std::optional<AssetPath> GameObjects::TryGetGoAbAssetName(SceneObject* gameObject) {
  const GoItem* item = FindUsing(gameObject);
  return item ? std::optional(AssetPath{item->bundleName, item->assetName}) : std::nullopt;
}

SceneObject* GameObjects::TryGetGoPrefab(SceneObject* gameObject) {
  const GoItem* item = FindUsing(gameObject);
  return item ? item->prefab.Get() : nullptr;
}

bool GameObjects::IsGoUsing(SceneObject* gameObject) { return FindUsing(gameObject) != nullptr; }

// False again once the object has been parked, though its record still exists.
bool GameObjects::IsLoadComplete(int gameId) {
  const GoItem* item = Find(gameId);
  return item && item->state == State::LoadSuccAndCreated;
}

GameObjects::Statistics GameObjects::GetStatistics() {
  Statistics statistics{.goCount = records.goCount};
  CountQueued(statistics);
  CountParked(statistics);
  return statistics;
}

}  // namespace Quorvel
