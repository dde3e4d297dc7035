/*
 * Turns templates and other objects into node trees, and makes and destroys the bare objects under
 * them. Where entity data is known, a reusable job builds the tree: it is taken, given its source,
 * stepped with a budget, then handed over or cancelled, which puts it back for reuse. A
 * synchronous call does all this at once, while an asynchronous one registers the job under an id
 * and leaves it to Update, which shares one budget per frame among the lists of waiting jobs.
 * Objects without such data are copied by the engine and adopted.
 */
#include "entity/runtime/rgui_game_objects.h"

#include <deque>

#include "entity/components/rgui_com.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/rgui_datas.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_object_creater.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/containers/linked_list.h"
#include "platform/assets/object_template.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using CreateState = RGUIGameObjectCreater::CreateState;

constexpr int kSuspiciousJobCount = 256;
/// More than any stored tree can cost.
constexpr int kSyncBudget = 10'000'000;

struct Job : RGUIGameObjectCreater {
  // Set once, when the job is added to `all`. It stays with the job when that is reused, so an id
  // kept too long can come to mean somebody else's job.
  int id = 0;
  /// Callers know it by its id.
  bool isRegistered = false;
  LoadPriority priority = LoadPriority::Normal;
  /// Its place in the list of its priority, while it has work to do.
  RLinkedListNode<Job*>* waiting = nullptr;
};

struct Jobs {
  /// Job `id` is at `id - 1`.
  std::deque<Job> all;
  // Idle jobs, the last returned taken first. The pointers hold because a deque does not move its
  // elements when it grows at the end.
  std::vector<Job*> createrPool;
  std::array<RLinkedList<Job*>, kLoadPriorityCount> wiatCreateLists;
  int asyncCostInFrame = 0;
  int incTreeLinkInfoId = 0;
};

Jobs& jobs = *new Jobs;
int totalGoCount = 0;

Job& TakeJob() {
  if (!jobs.createrPool.empty()) {
    Job& job = *jobs.createrPool.back();
    jobs.createrPool.pop_back();
    return job;
  }
  Job& job = jobs.all.emplace_back();
  job.id = static_cast<int>(jobs.all.size());
  if (job.id >= kSuspiciousJobCount) Log::Error("[RGUIGameObjectCreater] creater数量太多，检查是否异常 : {}", job.id);
  return job;
}

RLinkedList<Job*>& ListOf(LoadPriority priority) { return jobs.wiatCreateLists.at(static_cast<size_t>(priority)); }

void LeaveList(Job& job) {
  if (job.waiting) ListOf(job.priority).Remove(std::exchange(job.waiting, nullptr));
}

Job* FindJob(int id) {
  // Null for 0, for an id out of range and for a job that lies in the pool, since Unregister has
  // cleared its flag.
  Job* job = id >= 1 && id <= static_cast<int>(jobs.all.size()) ? &jobs.all[id - 1] : nullptr;
  return job && job->isRegistered ? job : nullptr;
}

/// Comes before anything that runs hooks, so that these cannot take or cancel the job a second time.
void Unregister(Job& job) {
  job.isRegistered = false;
  LeaveList(job);
}

void ReturnJob(Job& job) {
  job.Clear();
  jobs.createrPool.push_back(&job);
}

RGUINode* HandOver(Job& job) {
  Unregister(job);
  // Hooks run in here. The job is not in the pool yet, so a tree that they start gets another job
  // and cannot overwrite this one.
  RGUINode* root = job.GetAndUseGameObjectNode();
  ReturnJob(job);
  return root;
}

void Cancel(Job& job, bool isReleaseNode) {
  Unregister(job);
  job.CancelAsyncCreate(isReleaseNode);
  ReturnJob(job);
}

void Serve(RLinkedList<Job*>& list) {
  list.Walk([](RLinkedListNode<Job*>* entry) {
    // What is left of the frame's 50 units: after 30 are spent, the next job is offered 20. At 0
    // the walk ends and the rest wait for a later frame.
    const int budget = RGUIGameObjects::kMaxAsyncBudget - jobs.asyncCostInFrame;
    if (budget <= 0) return false;
    Job& job = *entry->Value;
    jobs.asyncCostInFrame += job.UpdateCreate(budget);
    const CreateState state = job.CheckState();
    // A job that has finished or failed needs no more steps, but stays registered so that its
    // owner can still fetch or cancel it by id. This removes the entry being walked, which Walk
    // has to bear.
    if (state != CreateState::CreatingGo && state != CreateState::CreatingNode) LeaveList(job);
    return true;
  });
}

int Register(Job& job, LoadPriority priority) {
  job.waiting = ListOf(priority).AddLast(&job);
  job.priority = priority;
  job.isRegistered = true;
  // The list entry and the priority must be set by now, since serving may already finish the job
  // and take it off its list. The walk covers the whole list within the frame's budget, not this
  // job alone.
  if (priority > LoadPriority::RenderSync) Serve(ListOf(priority));
  return job.id;
}

/// No tree for an object that has to be copied by the engine.
TreeSource TryGetNodeTreeInfo(const SceneObject& prefab) {
  if (auto* identifier = prefab.GetComponent<RGUIPrefabIdentifier>()) {
    NodeTree tree = RGUIDatas::TryGetNodeTreeItem(identifier->abName, identifier->assetName);
    if (tree) return {std::move(tree), jobs.incTreeLinkInfoId++, 0, identifier};
  }
  const auto* entity = prefab.GetComponent<RGUIEntity>();
  // Built from data before: it starts from its own tree and its own link ids rather than from a
  // fresh number and 0.
  return entity ? TreeSource{entity->Tree(), entity->treeLinkInfoId, entity->linkId} : TreeSource{};
}

Job& StartJob(TreeSource source, Transform* parent) {
  Job& job = TakeJob();
  job.CreateInTreeInfo(std::move(source), parent);
  return job;
}

RGUINode* CreateShapeNode(std::string_view name, Transform* parent, bool worldPositionStays,
                          std::initializer_list<ComType> kinds) {
  const int group = RGUICore::CalcComponentGroupId(kinds);
  SceneObject* go = RGUIGameObjectPool::TryGetGoInPool(group);
  if (!go) go = &RGUIGameObjects::CreateSimpleGo({}, group);
  go->SetName(name);
  go->GetTransform().SetParent(parent, worldPositionStays);
  return RGUINodeTree::CreateNodes(go);
}

void DestroyObject(SceneObject* go, bool immediately) {
  if (!go || RGUINodeTree::DestroyNodes(go)) return;
  // Destroyed already, and on its way back to the pool.
  if (const auto* entity = go->GetComponent<RGUIEntity>(); entity && entity->node) return;
  RGUIGameObjects::DestroySimpleGo(go, immediately);
}

}  // namespace

void RGUIGameObjects::OnGameStop() {
  // The lists and the pool hold pointers into `all`, so they are emptied together with it. Ids
  // start from 1 again, and one kept from before could match a new job.
  for (Job& job : jobs.all) job.Clear();
  for (RLinkedList<Job*>& list : jobs.wiatCreateLists) list.Clear();
  jobs.all.clear();
  jobs.createrPool.clear();
  jobs.asyncCostInFrame = jobs.incTreeLinkInfoId = totalGoCount = 0;
}

void RGUIGameObjects::Update() {
  jobs.asyncCostInFrame = 0;
  // Goes from the highest priority value down. One budget serves all, so a list that spends the 50
  // units leaves nothing for those below it in this frame.
  for (auto list = jobs.wiatCreateLists.rbegin(); list != jobs.wiatCreateLists.rend(); ++list) {
    if (list->Count() > 0) Serve(*list);  // An empty list has nothing to walk.
  }
}

RGUINode* RGUIGameObjects::InstantiateNode(SceneObject* prefab, Transform* parent) {
  if (!prefab) return nullptr;
  TreeSource source = TryGetNodeTreeInfo(*prefab);
  if (!source.tree) return InstantiateNodeWithoutTreeInfo(prefab, parent);

  Job& job = StartJob(std::move(source), parent);
  // The job is not registered and its cost is not counted against the frame. This one step has to
  // bring the tree to its end; in any other state the job is cancelled, the nodes made so far are
  // released and the caller gets null.
  job.UpdateCreate(kSyncBudget);
  if (job.CheckState() == CreateState::CreateNodeEndButNotUse) return HandOver(job);
  Cancel(job, true);
  return nullptr;
}

SceneObject* RGUIGameObjects::Instantiate(SceneObject* prefab, Transform* parent) {
  const RGUINode* node = InstantiateNode(prefab, parent);
  return node ? node->GetGameObject() : nullptr;
}

RGUINode* RGUIGameObjects::InstantiateNodeWithoutTreeInfo(SceneObject* prefab, Transform* parent) {
  return prefab ? RGUINodeTree::CreateNodes(Engine::Instantiate(*prefab, parent)) : nullptr;
}

int RGUIGameObjects::AsyncInstantiate(SceneObject& prefab, Transform* parent, LoadPriority priority) {
  if (TreeSource source = TryGetNodeTreeInfo(prefab); source.tree) {
    return Register(StartJob(std::move(source), parent), priority);
  }
  // Without a tree the whole copy is made now, outside the frame's budget. The job only carries
  // the result, so that callers can poll for it like any other.
  RGUINode* copy = InstantiateNodeWithoutTreeInfo(&prefab, parent);
  Job& job = TakeJob();
  job.CreateFinished(copy);
  return Register(job, priority);
}

RGUIGameObjects::AsyncStart RGUIGameObjects::TryAsyncInstantiate(std::string_view abName, std::string_view assetName,
                                                                 Transform* parent, LoadPriority priority) {
  NodeTree tree = RGUIDatas::TryGetNodeTreeItem(abName, assetName);
  if (!tree) return {};
  return {Register(StartJob({std::move(tree), jobs.incTreeLinkInfoId++}, parent), priority)};
}

RGUIGameObjects::AsyncStart RGUIGameObjects::AsyncInstantiateAndGetRootNode(SceneObject& prefab, Transform* parent,
                                                                            LoadPriority priority) {
  TreeSource source = TryGetNodeTreeInfo(prefab);
  if (!source.tree) return {};
  Job& job = StartJob(std::move(source), parent);
  RGUINode* root = job.CreateRootNode();
  // The root is handed out while the job goes on building, so the caller has to keep the id as
  // well, to take or cancel the rest.
  if (root) return {Register(job, priority), root};
  Cancel(job, true);
  return {};
}

RGUIGameObjects::AsyncResult RGUIGameObjects::TryGetAsyncInstantiateGameObject(int id) {
  Job* job = FindJob(id);
  // An unknown id counts as an error. A failed job is left registered here, so its id lasts until
  // it is cancelled.
  const CreateState state = job ? job->CheckState() : CreateState::CreateError;
  if (state != CreateState::CreateNodeEndButNotUse) return {nullptr, state == CreateState::CreateError};
  RGUINode* root = HandOver(*job);
  if (!root) Log::Error("[RGUIGameObjects] BigBug!!!，异步创建结束时没有获取到rguinode");
  return {root, !root};
}

void RGUIGameObjects::TryCancelAsyncInstantiateGameObject(int id, bool isReleaseNode) {
  if (Job* job = FindJob(id)) Cancel(*job, isReleaseNode);
}

RGUINode* RGUIGameObjects::CreateTransformNode(std::string_view name, Transform* parent, bool worldPositionStays) {
  return CreateShapeNode(name, parent, worldPositionStays, {ComType::Transform});
}

RGUINode* RGUIGameObjects::CreateRectTransformNode(std::string_view name, Transform* parent, bool worldPositionStays) {
  return CreateShapeNode(name, parent, worldPositionStays, {ComType::RectTransform});
}

RGUINode* RGUIGameObjects::CreateCanvasNode(std::string_view name, Transform* parent, bool worldPositionStays) {
  return CreateShapeNode(name, parent, worldPositionStays, {ComType::RectTransform, ComType::Canvas});
}

RGUINode* RGUIGameObjects::CreateCanvasRendererNode(std::string_view name, Transform* parent, bool worldPositionStays) {
  return CreateShapeNode(name, parent, worldPositionStays, {ComType::RectTransform, ComType::CanvasRenderer});
}

RGUINode* RGUIGameObjects::CreateEmptyNode(std::string_view name, std::span<const Type* const> types) {
  SceneObject* go = New<SceneObject>(name);
  ++totalGoCount;
  for (const Type* type : types) go->GetOrAddComponent(*type);
  return RGUINodeTree::CreateNodes(go);
}

SceneObject& RGUIGameObjects::CreateSimpleGo(std::string_view name, int componentGroupId) {
  // The kind of transform is chosen at creation from the group's bit. If the loop below meets it
  // again, GetOrAddComponent finds it there.
  const bool isRect = componentGroupId & ComponentTypeMask(ComType::RectTransform);
  SceneObject& go = *New<SceneObject>(name, isRect ? RectTransform::kType : Transform::kType);
  ++totalGoCount;
  // There its components stay asleep, and no scene load can take it away before it is used.
  go.GetTransform().SetParent(RGUIGameObjectPool::GetRootTransform(), false);
  RGUICore::ForEachComType(componentGroupId, [&](ComType kind) {
    if (const Type* type = RGUICore::GetEngineComponentType(kind)) go.GetOrAddComponent(*type);
  });
  go.AddComponent<RGUIEntity>();
  return go;
}

void RGUIGameObjects::DestroySimpleGo(SceneObject* go, bool immediately) {
  if (!go) return;
  --totalGoCount;
  immediately ? Engine::DestroyImmediate(go) : Engine::Destroy(go);
}

int RGUIGameObjects::TotalGoCount() { return totalGoCount; }

void RGUIGameObjects::Destroy(SceneObject* go) { DestroyObject(go, false); }
void RGUIGameObjects::DestroyImmediate(SceneObject* go) { DestroyObject(go, true); }

void RGUIGameObjects::UpdateAttachLoadPriority(SceneObject* go, LoadPriority priority) {
  const RGUINode* node = RGUINodeTree::GetNodeInGo(go);
  if (!node) return;
  for (ComType kind : {ComType::MaterialAttach, ComType::MeshAttach, ComType::ShapeMeshAttach}) {
    if (RGUICom* attachment = node->GetCom(kind)) attachment->SetLoadPriority(priority);
  }
  if (RGUICom* controller = node->GetCom(ComType::ActorAnimController)) {
    // The animation controller is held to a minimum: a lower priority is raised to
    // ActorAnimationClip, a higher one passes unchanged.
    controller->SetLoadPriority(std::max(priority, LoadPriority::ActorAnimationClip));
  }
}

}  // namespace Quorvel
