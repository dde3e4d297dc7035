#include "entity/runtime/rgui_game_object_pool.h"

#include <bit>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "entity/components/rgui_entity.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/idle_stack.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_pools.h"
#include "foundation/tables/game_layers.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/particles/particle_system_renderer.h"

namespace Quorvel {
namespace {

/// Memory that the process has never touched can make an object cost many times what it usually does, so an update's
/// share of the start objects is limited in time as well as in number.
constexpr double kCreationSeconds = 0.002;
constexpr int kCreationsPerClockReading = 10;

struct WaitCreateObjSettingItem {
  int count;
  int componentGroupId;
};

/// What a game is expected to need, so that it seldom has to make an object while it runs.
std::vector<WaitCreateObjSettingItem> StartObjects() {
  const auto row = [](int count, auto... kinds) {
    return WaitCreateObjSettingItem{count, RGUICore::CalcComponentGroupId({kinds...})};
  };
  using enum ComType;
  return {
      row(8000, Transform),
      row(700, Transform, MeshFilter, MeshRenderer),
      row(150, Transform, SkinnedMeshRenderer),
      row(50, Transform, TrailRenderer),
      row(80, Transform, CapsuleCollider),
      row(150, Transform, Animator),
      row(400, Transform, ParticleSystem),
      row(15, Transform, LineRenderer),
      row(30, Transform, ParticleSystem, LineRenderer),
      row(30, Transform, Animation),
      row(15, Transform, MeshFilter, MeshRenderer, MeshCollider),
      row(3000, RectTransform),
      row(50, RectTransform, CanvasRenderer, Animator),
      row(7000, RectTransform, CanvasRenderer),
      row(150, RectTransform, CanvasRenderer, Canvas),
      row(150, RectTransform, CanvasRenderer, CanvasGroup),
      row(150, RectTransform, CanvasRenderer, ParticleSystem),
      row(150, RectTransform, ParticleSystem),
      row(400, RectTransform, CanvasGroup),
      row(150, RectTransform, Canvas),
      row(300, RectTransform, Canvas, CanvasGroup),
      row(50, RectTransform, Canvas, CanvasGroup, Animator),
      row(50, RectTransform, Canvas, GraphicRaycaster),
      row(50, RectTransform, TrailRenderer),
      row(200, RectTransform, Animator),
      row(350, RectTransform, MeshFilter, MeshRenderer),
      row(15, RectTransform, LineRenderer),
      row(50, RectTransform, CanvasRenderer, CanvasGroup, Animator),
  };
}

struct WaitBackPoolGoItem {
  Ref<SceneObject> gameObject;
  int componentGroupId;
  bool isDestroyObj;
};

SceneObject* AddressOf(const Ref<SceneObject>& go) { return go.Get(); }

struct Pool {
  Ref<Transform> root;
  std::unordered_map<int, IdleStack<Ref<SceneObject>, AddressOf>> poolDic;
  std::deque<WaitCreateObjSettingItem> waitCreateObjQueue;
  /// By the depth that the object's node had.
  std::deque<std::deque<WaitBackPoolGoItem>> waitBackPoolQueues;
  int waitCreateGoCount = 0;
  int inPoolGoCount = 0;
  int waitBackPoolGoCount = 0;
  /// Whether an object has gone into a stack since the stacks were last put in order.
  bool isUntidy = false;
  /// Debug mode only: the idle objects, so that one that comes back twice before it is taken is caught.
  std::unordered_set<Ref<SceneObject>> debugInPoolGoSet;
};

Pool pool;

void Store(SceneObject& go, int componentGroupId) {
  go.GetTransform().SetParent(pool.root.Get(), false);
  go.SetActive(true);
  go.SetLayer(GameLayers::Default());
  pool.poolDic[componentGroupId].Push(&go);
  ++pool.inPoolGoCount;
  pool.isUntidy = true;
}

void UpdateCreateObj() {
  if (pool.waitCreateGoCount == 0) return;
  const double deadline = Time::PreciseRealTime() + kCreationSeconds;
  for (int made = 1; made <= RGUIGameObjectPool::kCreationsPerUpdate && pool.waitCreateGoCount > 0; ++made) {
    WaitCreateObjSettingItem& row = pool.waitCreateObjQueue.front();
    Store(RGUIGameObjects::CreateSimpleGo("r", row.componentGroupId), row.componentGroupId);
    if (--row.count == 0) pool.waitCreateObjQueue.pop_front();
    if (--pool.waitCreateGoCount == 0) Log::Info("[RGUIGameObjectPool] 预创建Obj完成");
    if (made % kCreationsPerClockReading == 0 && Time::PreciseRealTime() > deadline) break;
  }
}

/// Children as a rule come back first, being deeper. One that was moved after its node had ended may be queued behind
/// its parent instead, so those that are dead themselves are not waited for.
bool TryShedChildren(const Transform& parent) {
  while (Transform* child = parent.FirstChild()) {
    const SceneObject& go = child->GetObject();
    if (!go.GetComponent<RGUIEntity>() || RGUINodeTree::GetNodeInGo(&go)) return false;
    child->SetParent(pool.root.Get(), false);
  }
  return true;
}

/// Debug mode's checks of an object that is about to go back into a stack.
bool IsReturnedTwice(SceneObject& go) {
  if (!RGUIEngine::IsDebug()) return false;
  if (RGUINodeTree::GetNodeInGo(&go)) {
    Log::Error("[RGUIGameObjectPool]UpdateGoBackPool, BigBug!!!, NodeTree的goNodeDic中还有go: {}, {}", go.Name(),
               go.GetTransform().ChildCount());
  }
  if (pool.debugInPoolGoSet.insert(&go).second) return false;
  Log::Error("[RGUIGameObjectPool] UpdateGoBackPool, BigBug!!! 重复添加go进池： {}", go.Name());
  return true;
}

/// Returns what is left of the budget.
int ReturnObjects(std::deque<WaitBackPoolGoItem>& queue, int budget) {
  while (budget > 0 && !queue.empty()) {
    const WaitBackPoolGoItem item = queue.front();
    SceneObject* go = item.gameObject.Get();
    if (go && !TryShedChildren(go->GetTransform())) break;
    queue.pop_front();
    --pool.waitBackPoolGoCount;
    if (!go) {
      Log::Error("[RGUIGameObjectPool] BatchGoBackPool, 在回收过程中被非法释放");
    } else if (item.isDestroyObj) {
      RGUIGameObjects::DestroySimpleGo(go, false);
    } else if (IsReturnedTwice(*go)) {
      --budget;  // Already idle: a second place in a stack would hand it out to two takers.
    } else {
      Store(*go, item.componentGroupId);
      --budget;
    }
  }
  return budget;
}

void UpdateGoBackPool() {
  int budget = RGUIGameObjectPool::kReturnsPerUpdate;
  for (size_t depth = pool.waitBackPoolQueues.size(); depth-- > 0 && pool.waitBackPoolGoCount > 0;) {
    budget = ReturnObjects(pool.waitBackPoolQueues[depth], budget);
  }
}

void CheckTaken(SceneObject& go, int componentGroupId) {
  const int childCount = go.GetTransform().ChildCount();
  const auto report = [&](std::string_view what) {
    Log::Error("[RGUIGameObjectPool]TryGetGoInPool, BigBug!!!, {} {}, {}", what, go.Name(), childCount);
  };
  if (RGUINodeTree::GetNodeInGo(&go)) report("NodeTree的goNodeDic中还有go:");
  if (childCount > 0) report("子节点数量不为0 ：");
  if (RGUIGameObjectPool::isGoInUse && RGUIGameObjectPool::isGoInUse(go)) report("go仍在使用中，未正确Destroy ：");
  if (const int found = RGUICore::CalcComponentGroupId(go); found != componentGroupId) {
    Log::Error(
        "[RGUIGameObjectPool]TryGetGoInPool, BigBug!!!, componentGroupId不一致, 可能未正确使用AddComonent: {}, {}, {}",
        go.Name(), componentGroupId, found);
  }
}

/// A particle system comes with its renderer, which no kind mirrors.
size_t CompanionCount(const SceneObject& go, int componentGroupId) {
  const bool hasSystem = componentGroupId & ComponentTypeMask(ComType::ParticleSystem);
  return hasSystem && go.GetComponent<ParticleSystemRenderer>() ? 1 : 0;
}

/// Whether it has just the group's components and its entity, so that it can stand in for any object of the group.
bool IsOfGroup(const SceneObject& go, int componentGroupId) {
  return go.Components().size() ==
             std::popcount(static_cast<unsigned>(componentGroupId)) + 1u + CompanionCount(go, componentGroupId) &&
         RGUICore::CalcComponentGroupId(go) == componentGroupId;
}

/// Children that the runtime did not build would otherwise hold up their parent, and all behind it, for good.
void DestroyForeignChildren(const SceneObject& go) {
  for (const Transform* child = go.GetTransform().FirstChild(); child; child = child->NextSibling()) {
    if (!child->GetObject().GetComponent<RGUIEntity>()) Destroy(&child->GetObject());
  }
}

}  // namespace

void RGUIGameObjectPool::Initialize() {
  SceneObject& root = *RGUIGameObjects::CreateEmptyNode("RguiGoPool")->GetGameObject();
  root.SetActive(false);
  root.KeepAcrossSceneLoads();
  pool.root = &root.GetTransform();

  for (const WaitCreateObjSettingItem& row : StartObjects()) {
    if (row.componentGroupId & ~ComKinds::MirroredGroup()) continue;
    pool.waitCreateObjQueue.push_back(row);
    pool.waitCreateGoCount += row.count;
  }
  Log::Error("[RGUIGameObjectPool] 开始预创建obj, 数量总共={}", pool.waitCreateGoCount);
}

void RGUIGameObjectPool::OnGameStop() {
  if (pool.root) DestroyImmediate(&pool.root->GetObject());
  pool = {};
}

void RGUIGameObjectPool::Update() {
  if (!pool.root) return;
  UpdateCreateObj();
  UpdateGoBackPool();
  // Once all that was made or came back is in, the stacks and the component pools are put in address order.
  if (pool.waitCreateGoCount > 0 || pool.waitBackPoolGoCount > 0) return;
  if (pool.isUntidy) {
    for (auto& [group, stack] : pool.poolDic) stack.Tidy();
    pool.isUntidy = false;
  }
  RGUIPools::Tidy();
}

SceneObject* RGUIGameObjectPool::TryGetGoInPool(int componentGroupId) {
  auto& stack = pool.poolDic[componentGroupId];
  while (!stack.Empty()) {
    SceneObject* go = stack.Pop().Get();
    --pool.inPoolGoCount;
    if (!go) continue;
    pool.debugInPoolGoSet.erase(go);
    if (RGUIEngine::IsDebug()) CheckTaken(*go, componentGroupId);
    return go;
  }
  return nullptr;
}

void RGUIGameObjectPool::AddGoBackPoolNode(RGUINode& node) {
  SceneObject& go = *node.GetGameObject();
  const int group = node.entity->componentGroupId;
  if (group == 0 && node.activeState != ActiveState::None) {
    Log::Error("[RGUIGameObjectPool] AddGoBackPoolNode BigBug!!! componentGroupId为0， {}, {}", go.Name(),
               static_cast<int>(node.activeState));
  }
  if (group == 0) {
    Log::Error("[RGUIGameObjectPool]AddGoBackPoolNode, BigBug!!!, AddGoBackPoolNode, componentGroupId为0: {}, {}",
               go.Name(), go.GetTransform().ChildCount());
  }
  DestroyForeignChildren(go);
  AddGoBackPoolGo(go, group, !IsOfGroup(go, group), node.depth);
}

void RGUIGameObjectPool::AddGoBackPoolGo(SceneObject& go, int componentGroupId, bool isDestroyObj, int depth) {
  if (depth >= static_cast<int>(pool.waitBackPoolQueues.size())) pool.waitBackPoolQueues.resize(depth + 1);
  pool.waitBackPoolQueues[depth].push_back({&go, componentGroupId, isDestroyObj});
  ++pool.waitBackPoolGoCount;
}

Transform* RGUIGameObjectPool::GetRootTransform() { return pool.root.Get(); }
int RGUIGameObjectPool::InPoolGoCount() { return pool.inPoolGoCount; }
int RGUIGameObjectPool::WaitBackPoolGoCount() { return pool.waitBackPoolGoCount; }

bool RGUIGameObjectPool::IsWaitingBack(const SceneObject& go) {
  for (const std::deque<WaitBackPoolGoItem>& queue : pool.waitBackPoolQueues) {
    for (const WaitBackPoolGoItem& item : queue) {
      if (item.gameObject.Get() == &go) return true;
    }
  }
  return false;
}
int RGUIGameObjectPool::WaitCreateGoCount() { return pool.waitCreateGoCount; }

}  // namespace Quorvel
