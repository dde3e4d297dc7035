// From a request to its object: the load pass, the create pass and the entity runtime's creation over several frames.

#include "entity/creation/go_items.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/log/logs.h"
#include "foundation/profile_hooks.h"
#include "foundation/tables/bridge.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/object_template.h"
#include "pools/animation/anim_controller_attach.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"
#include "pools/meshes/shape_mesh_attach.h"

namespace Quorvel::GoItems {
namespace {

constexpr int kMaxTotalCreateCount = 10;
// Indexed by GroupOf. UpdateCreate starts each priority with its group's full number, so two
// priorities that share the group with 2 could make 4 objects in an update, if the total of 10
// allows it.
constexpr CountsByGroup kMaxCreateCountInFrames{1, 1, 2, 4, 10};
constexpr int kMaxTotalAsyncCreateCount = 10;
// UpdateAsyncCreate shares these among all priorities of a group. The last number lies above the
// total of 10, so there the total is what binds.
constexpr CountsByGroup kMaxAsyncCreateCountInFrames{1, 3, 5, 8, 15};
constexpr int kAttachKeepAliveSeconds = 10;

// A record is in one of these at a time and moves from loading to creation and, if it is built
// over several frames, on to the last list. Urgent creations between updates add to the two counts
// as well, until UpdateQueues resets them.
struct Queues {
  std::array<List, kLoadPriorityCount> waitLoadLists;
  std::array<List, kLoadPriorityCount> wiatCreateQueues;
  List waitAsyncCreateList;
  int curTotalCreateCount = 0;
  int curTotalAsyncCreateCount = 0;
};

Queues& queues = *new Queues;

/// The ids of records that a pass has something left to do for, once it has let go of its list.
using Batch = std::vector<int>;

size_t GroupOf(LoadPriority priority) { return static_cast<size_t>(GetLimitCountGroup(priority)); }

bool IsLimited(LoadPriority priority) { return GameObjects::isUseBudgetLimit && !IsExemptFromBudgets(priority); }

void Notify(const Completion<SceneObject>& complete, int id, SceneObject* go) {
  complete.Call(WebGLBridge::C2LuaInvokeFun_Param_Int_Go, id, go);
}

// Runs after the passes have let go of their lists, since a completion may create or release. The
// lookup is by id because an earlier completion may have released a later object, and the
// completion is moved out so that it cannot run twice.
void CompleteAll(const Batch& created) {
  for (const int id : created) {
    if (GoItem* item = Find(id)) Notify(std::exchange(item->complete, {}), id, item->go.Get());
  }
}

/// How the load machine reaches the creation records.
struct Loads {
  static GoItem* Find(int id) { return GoItems::Find(id); }
  static bool HasFailed(const GoItem& item) { return item.templates.IsLoadFail(item.bundleName, item.assetName); }
  static bool Fetch(GoItem& item, bool isFirstFetch) {
    item.prefab = item.templates.TryGetOrLoad(item.bundleName, item.assetName, item.loadPriority, isFirstFetch);
    return item.prefab.IsSet();
  }
  static SceneObject* TemplateOf(const GoItem& item) { return item.prefab.Get(); }
};
using Machine = LoadMachine<GoItem, Loads>;

void ReportFailure(int id) {
  GoItem* item = Find(id);
  if (!item) return;
  WebGLLogs::LogError(WebGLLogType::Error_One,
                      fmt::format("[GameObjects]UpdateLoad, 加载失败, {}, {}", item->bundleName, item->assetName));
  // The completion is saved and the record freed before the call, so the callback can ask for the
  // same template again without meeting the failed record. The log line above still needs the
  // record's names.
  const Completion<SceneObject> complete = std::move(item->complete);
  DestroyItem(*item);
  Notify(complete, 0, nullptr);
}

// Steps all records waiting at this priority, without a budget. Loaded ones move on in their
// order, cancelled ones are freed, and failed ones are collected by id, because their completions
// could add to the list during the walk.
void UpdateLoad(LoadPriority priority) {
  List& list = queues.waitLoadLists[ListIndexOf(priority)];
  Batch failed;
  Batch preloads;
  list.Walk([&](const auto* entry) {
    GoItem& item = *entry->Value;
    Machine::Step(item, preloads);
    if (Machine::IsLoaded(item)) {
      list.RemoveValue(&item);
      item.state = State::LoadSuccAndCreating;
      queues.wiatCreateQueues[ListIndexOf(priority)].AddLast(&item);
    } else if (item.state == State::LoadCancel) {
      list.RemoveValue(&item);
      DestroyItem(item);
    } else if (item.state == State::LoadFail) {
      list.RemoveValue(&item);
      failed.push_back(item.id);
    }
  });
  for (const int id : failed) ReportFailure(id);
  Machine::Preload(preloads, kAttachKeepAliveSeconds);
}

/// Hands a newly made object to the record that had this id.
void Adopt(int id, SceneObject* go) {
  GoItem* item = Find(id);
  if (!item || !go) return;
  ++records.goCount;
  item->go = go;
  if (const RGUINode* node = RGUINodeTree::GetNodeInGo(go)) item->rguiNodeId = node->nodeId;
  if (const auto& baseRes = WebGLBundleCache::baseRes) {
    item->destroyPolicy = baseRes->GetGoDestroyPolicy(item->bundleName, item->assetName);
  }
  // An object without a parent would otherwise be destroyed with the scene.
  if (!go->GetTransform().Parent()) go->KeepAcrossSceneLoads();
  if (auto* profile = ProfileHooks::listener) {
    profile->OnCreateGameObject(item->bundleName, item->assetName, go, item->loadPriority);
  }
  // The local copy keeps the requester alive if OnCreate releases the record, and the call is last
  // because the record may be gone afterwards.
  if (const GameObjects::Requester requester = item->iRequester) requester->OnCreate(*go);
}

void InstantiateFor(const GoItem& item) {
  // All that is needed is read before the object is built, since the record may change hands
  // meanwhile.
  const int id = item.id;
  SceneObject* prefab = item.prefab.Get();
  // The template may have gone since it was loaded. The record then has no object, and Register
  // frees it.
  if (!prefab) return;
  Transform* parent = item.parent.Get();
  Adopt(id, item.templates.IsEntity() ? RGUIGameObjects::Instantiate(prefab, parent) : Instantiate(*prefab, parent));
}

/// Puts the record in use, unless the object's own hooks have released it or it has got none.
bool Register(int id) {
  GoItem* item = Find(id);
  if (!item) return false;
  // A release from a hook during creation just sets this state, as the record was still being
  // worked on. Here it takes effect.
  if (item->state == State::LoadSuccButCancelCreate || !item->go) {
    DestroyItem(*item);
    return false;
  }
  item->state = State::LoadSuccAndCreated;
  item->parent = nullptr;
  records.usingGoItemDic[item->go] = item;
  return true;
}

void UpdateCreate(LoadPriority priority) {
  List& queue = queues.wiatCreateQueues[ListIndexOf(priority)];
  // Exempt priorities are built whole in this pass even if the runtime can spread the work over
  // frames.
  const bool isAsync = RGUIEngine::IsOpen() && RGUIGameObjects::IsUseAsyncCreate() && !IsExemptFromBudgets(priority);
  int leftInGroup = kMaxCreateCountInFrames[GroupOf(priority)];
  Batch created;
  // Takes the first entry anew in each round, because the hooks of an object may change the queue.
  while (queue.First()) {
    if (IsLimited(priority) && (leftInGroup <= 0 || queues.curTotalCreateCount >= kMaxTotalCreateCount)) break;
    GoItem& item = *queue.First()->Value;
    const int id = item.id;
    queue.RemoveFirst();
    // A cancelled record spends no budget, but it does wait when the budget is already used up.
    if (item.state == State::LoadSuccButCancelCreate) {
      DestroyItem(item);
      continue;
    }

    --leftInGroup;
    // Reused objects and those passed on to the asynchronous list are counted too.
    ++queues.curTotalCreateCount;
    if (!TryGetGoInPool(item)) {
      if (isAsync) {
        // The state stays LoadSuccAndCreating, which tells StepAsyncCreate that building has not
        // begun.
        queues.waitAsyncCreateList.AddLast(&item);
        continue;
      }
      InstantiateFor(item);
      SetAttachPriority(item);
    }
    if (Register(id)) created.push_back(id);
  }
  CompleteAll(created);
}

enum class Progress { Building, Done, Failed };

Progress StepAsyncCreate(GoItem& item) {
  const int id = item.id;
  if (item.state == State::LoadSuccAndCreating) {
    // Asks the pool again, as an object may have been parked while the record waited. A record
    // without a template also counts as done: Register finds no object and frees it.
    if (TryGetGoInPool(item) || !item.prefab) return Progress::Done;
    item.state = State::LoadSuccAndAsyncCreating;
    item.rguiAsyncCreaterId = RGUIGameObjects::AsyncInstantiate(*item.prefab, item.parent.Get(), item.loadPriority);
  }
  const auto [root, isError] = RGUIGameObjects::TryGetAsyncInstantiateGameObject(item.rguiAsyncCreaterId);
  if (!root) return isError ? Progress::Failed : Progress::Building;
  item.rguiAsyncCreaterId = 0;
  Adopt(id, root->GetGameObject());
  SetAttachPriority(item);
  return Progress::Done;
}

void UpdateAsyncCreate() {
  List& list = queues.waitAsyncCreateList;
  CountsByGroup leftInGroups = kMaxAsyncCreateCountInFrames;
  Batch created;
  list.Walk([&](const auto* entry) {
    GoItem& item = *entry->Value;
    const int id = item.id;
    int& leftInGroup = leftInGroups[GroupOf(item.loadPriority)];
    const bool isSpent = leftInGroup <= 0 || queues.curTotalAsyncCreateCount >= kMaxTotalAsyncCreateCount;
    if (isSpent && IsLimited(item.loadPriority)) return false;
    if (item.state == State::LoadSuccButCancelCreate) {
      list.RemoveValue(&item);
      DestroyItem(item);
      return true;
    }

    const Progress progress = StepAsyncCreate(item);
    // Only marks the record as cancelled. It stays listed, and a later pass frees it without a
    // completion.
    if (progress == Progress::Failed) GameObjects::Release(id);
    if (progress != Progress::Done) return progress == Progress::Building;
    // Finished objects are charged, not started ones, so more can be under construction than the
    // budget lets finish in an update.
    --leftInGroup;
    ++queues.curTotalAsyncCreateCount;
    list.RemoveValue(&item);
    if (Register(id)) created.push_back(id);
    return true;
  });
  CompleteAll(created);
}

}  // namespace

// An urgent record goes through all three passes in the order in which they feed each other, along
// with whatever else waits at its priority. The record may be freed by the time this returns.
void Queue(GoItem& item) {
  const LoadPriority priority = item.loadPriority;
  item.state = State::WaitLoad;
  queues.waitLoadLists[ListIndexOf(priority)].AddLast(&item);
  if (!IsServedAtOnce(priority)) return;
  UpdateLoad(priority);
  UpdateCreate(priority);
  UpdateAsyncCreate();
}

void UpdateQueues() {
  queues.curTotalCreateCount = queues.curTotalAsyncCreateCount = 0;
  // Loading runs for all priorities before creation starts, so a template that arrives now can be
  // used in this update. Both loops go from the highest index down, which gives the more urgent
  // priorities the total budget first.
  for (int i = kLoadPriorityCount - 1; i >= 0; --i) {
    if (queues.waitLoadLists[i].First()) UpdateLoad(static_cast<LoadPriority>(i));
  }
  for (int i = kLoadPriorityCount - 1; i >= 0; --i) {
    const auto priority = static_cast<LoadPriority>(i);
    const bool hasRoom = IsExemptFromBudgets(priority) || queues.curTotalCreateCount < kMaxTotalCreateCount;
    if (hasRoom && queues.wiatCreateQueues[i].First()) UpdateCreate(priority);
  }
  UpdateAsyncCreate();
}

void ClearQueues() {
  for (List& list : queues.waitLoadLists) list.Clear();
  for (List& queue : queues.wiatCreateQueues) queue.Clear();
  queues.waitAsyncCreateList.Clear();
  queues.curTotalCreateCount = queues.curTotalAsyncCreateCount = 0;
}

void CountQueued(GameObjects::Statistics& statistics) {
  for (const List& list : queues.waitLoadLists) statistics.waitLoadCount += list.Count();
  for (const List& queue : queues.wiatCreateQueues) statistics.waitCreatCount += queue.Count();
}

void CreateNow(GoItem& item) {
  const int id = item.id;
  // Lets a release from a hook mark the record as cancelled, which Register then sees.
  item.state = State::LoadSuccAndCreating;
  if (!TryGetGoInPool(item)) InstantiateFor(item);
  Register(id);
}

void SetAttachPriority(const GoItem& item) {
  SceneObject* go = item.go.Get();
  if (!go) return;
  // Only the object itself was wanted at once. Its textures and meshes may take their turn.
  const bool isEased = item.loadPriority == LoadPriority::Sync && !item.isPreloadAttach;
  const LoadPriority priority = isEased ? LoadPriority::RenderSync : item.loadPriority;
  // The entity runtime passes the priority on to the attachments itself.
  if (item.templates.IsEntity()) return RGUIGameObjects::UpdateAttachLoadPriority(go, priority);
  if (auto* materials = go->GetComponent<MaterialAttach>()) materials->SetLoadPriority(priority);
  if (auto* meshes = go->GetComponent<MeshAttach>()) meshes->SetLoadPriority(priority);
  if (auto* shapes = go->GetComponent<ShapeMeshAttach>()) shapes->SetLoadPriority(priority);
  // An object wanted at a low priority leaves its clips at their own level; a more urgent one raises them.
  const LoadPriority clipPriority =
      priority < LoadPriority::SceneActorHigh ? LoadPriority::ActorAnimationClip : priority;
  for (Component* component : go->Components()) {
    if (auto* controller = dynamic_cast<IAnimControllerAttach*>(component)) {
      controller->SetLoadPriority(clipPriority);
      // Just the first animation controller found is given the priority.
      break;
    }
  }
}

}  // namespace Quorvel::GoItems
