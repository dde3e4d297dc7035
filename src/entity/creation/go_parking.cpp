// Released objects that wait for another use: parking them, taking them back, and ending those that wait too long.

#include "entity/creation/go_items.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"
#include "pools/core/sweep.h"

namespace Quorvel::GoItems {
namespace {

using ByLifeLevel = std::array<int, 4>;

// Counts the parked objects of one template, not the whole pool.
constexpr int kMaxCountInPool = 100;
/// These two are parked in any number, and are reused only once the scripts have taken off what they had put on.
constexpr std::string_view kMoveableObjPrefabName = "moveableobejct.prefab";
constexpr std::string_view kFollowUiPrefabName = "followui.prefab";

// Reuse earns experience, once the run is some seconds old, and experience earns a longer life in the pool.
constexpr int kAddExpOnUse = 10;
constexpr float kAddExpLimitTime = 5;
// Indexed by the current level. At 10 for each reuse, the fifth brings 50 and level 1, the tenth
// 100 and level 2, the twentieth 200 and level 3, unless experience was lost in between.
constexpr ByLifeLevel kLifeLevelUpExps{50, 100, 200, 350};

// What each sweep may spend in an update, and what its work costs. Just looking at a record costs 1.
constexpr int kCleanupBudget = 9;
constexpr int kCleanupCost = 11;
constexpr int kDelayedParkingBudget = 10;
constexpr int kParkingCost = 6;
constexpr int kDestroyBudget = 19;
constexpr int kDestroyLostCost = 6;
constexpr int kDestroyParkedCost = 11;

struct Parking {
  /// By template, oldest first. No list is empty.
  std::unordered_map<Ref<SceneObject>, RLinkedListPool<GoItem*>::Handle> goPool;
  // A record can be here and in goPool or delayBackPoolList at once, so Unpark has to look in all
  // of them.
  List waitCleanupList;
  // Records here are counted as parked but are not in goPool, so no creation can take them yet.
  List delayBackPoolList;
  Ref<SceneObject> goPoolRoot;
  // In seconds, indexed by the record's lifeLevel.
  ByLifeLevel lifeTimes{};
  int goCountInPool = 0;
  int goMemPolicyCountInPool = 0;
};

Parking& parking = *new Parking;

// The entity runtime gets the shortest lives whatever the memory: at level 0 an object has 60
// seconds there, against 240 on a big device without it.
ByLifeLevel LifeTimesOfDevice() {
  if (RGUIEngine::IsOpen() || WebGLMemory::memoryCapacity == MemoryCapacity::Low) return {60, 180, 300, 600};
  return WebGLMemory::memoryCapacity == MemoryCapacity::Big ? ByLifeLevel{240, 360, 600, 1200}
                                                            : ByLifeLevel{180, 300, 600, 1200};
}

bool IsExempt(const GoItem& item) {
  return item.assetName == kFollowUiPrefabName || (item.assetName == kMoveableObjPrefabName && RGUIEngine::IsOpen());
}

// The first template must have no child left itself. The other must have a first child that is
// empty, and with no child at all it does not count as stripped.
bool IsStripped(const GoItem& item, const RGUINode& root) {
  if (item.assetName == kMoveableObjPrefabName) return !root.IsExistsChildNode();
  return root.firstChild && !root.firstChild->IsExistsChildNode();
}

List* ParkedFor(const GoItem& item) {
  const auto found = parking.goPool.find(item.prefab);
  return found == parking.goPool.end() ? nullptr : found->second.get();
}

// The policy must be the same when the record leaves as when it came, or the second count drifts.
void Count(const GoItem& item, int change) {
  parking.goCountInPool += change;
  if (item.destroyPolicy != GoDestroyPolicy::Normal) parking.goMemPolicyCountInPool += change;
}

void Offer(GoItem& item) {
  auto& list = parking.goPool[item.prefab];
  if (!list) list = RLinkedListPool<GoItem*>::Get();
  list->AddLast(&item);
  // Starts the clock for HasExpired. A record still in delayBackPoolList has no time, so it does
  // not age.
  item.intoPoolTime = SRPTime::GetFrameTime();
}

// Has to come before DestroyItem, which knows nothing of these lists and would leave them pointing
// at a freed record.
void Unpark(GoItem& item) {
  Count(item, -1);
  parking.waitCleanupList.RemoveValue(&item);
  parking.delayBackPoolList.RemoveValue(&item);
  if (List* list = ParkedFor(item)) {
    list->RemoveValue(&item);
    if (!list->First()) parking.goPool.erase(item.prefab);
  }
}

/// Below a logic root it is cheaper to leave the object where it is: its next use is most likely there too.
void PutAway(SceneObject& go) {
  const RGUINode* node = RGUINodeTree::GetNodeInGo(&go);
  if (node && node->parent->HasFlag(RGUINodeFlag::LogicRootTransfom)) return go.SetActive(false);
  // The pool root is inactive, so the object is hidden without being switched off itself.
  go.GetTransform().SetParent(&parking.goPoolRoot->GetTransform(), false);
}

void CopyPlacement(const Transform& from, Transform& to) {
  // A rectangle's local position depends on its parent, so it is its anchored position that makes it like a new copy.
  const RectTransform* fromRect = from.AsRect();
  RectTransform* toRect = to.AsRect();
  fromRect&& toRect ? toRect->SetAnchoredPosition3D(fromRect->AnchoredPosition3D())
                    : to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
}

void ReportAsMoved(RGUINode& node) {
  RGUINodeTree::onNodeMoved(node);
  for (RGUINode* child = node.firstChild; child; child = child->nextBrother) ReportAsMoved(*child);
}

/// One that was parked where it is wanted again does not move, but what a move restores must be restored all the same.
void MoveBack(SceneObject& go, Transform* parent) {
  if (go.GetTransform().Parent() != parent) return go.GetTransform().SetParent(parent, false);
  if (RGUINode* node = RGUINodeTree::GetNodeInGo(&go); node && RGUINodeTree::onNodeMoved) ReportAsMoved(*node);
}

// The handles are passed by value because the hooks run here may free the record they came from.
// They may destroy the object too, so it is tested again after the steps that run them.
void BringBack(Ref<SceneObject> go, Ref<Transform> parent, Ref<SceneObject> prefab) {
  go->SetActive(true);
  if (!go) return;
  const auto markResuming = GameObjects::onResumeInGoPool;
  if (markResuming) markResuming(true);
  MoveBack(*go, parent.Get());
  if (markResuming) markResuming(false);
  if (go && !parent) go->KeepAcrossSceneLoads();
  // The move keeps local values, so what the last user did to the placement has to be undone from
  // the template.
  if (go && prefab) CopyPlacement(prefab->GetTransform(), go->GetTransform());
}

void InheritLife(const GoItem& parked, GoItem& item) {
  item.lifeExp = parked.lifeExp;
  item.lifeLevel = parked.lifeLevel;
  item.destroyPolicy = parked.destroyPolicy;
  // Level 3 is the last one, and from there on a reuse earns nothing.
  if (SRPTime::GetFrameTime() < kAddExpLimitTime || item.lifeLevel + 1 == std::ssize(kLifeLevelUpExps)) return;
  item.lifeExp += kAddExpOnUse;
  if (item.lifeExp >= kLifeLevelUpExps[item.lifeLevel]) ++item.lifeLevel;
}

// Goes from the oldest on and skips those whose requester refuses. The first that is left decides:
// if its cleanup is still due, the result is null and a new object gets built.
GoItem* ChooseParked(const GoItem& item) {
  const List* list = item.useGoPool ? ParkedFor(item) : nullptr;
  for (auto* entry = list ? list->First() : nullptr; entry; entry = entry->Next()) {
    GoItem* parked = entry->Value;
    if (parked->iRequester && !parked->iRequester->IsCanGetInObjPool(item.iRequester.get())) continue;
    return parked->cleanup ? nullptr : parked;
  }
  return nullptr;
}

bool HasExpired(GoItem& item) {
  const auto life = static_cast<float>(parking.lifeTimes[item.lifeLevel]);
  // The share of its life that is left. With a life of 60 seconds and 45 spent in the pool it is
  // (60 - 45) / 60 = 0.25, and the object is due once the kill limit is 0.25 or more.
  const float health = (*item.intoPoolTime - SRPTime::GetFrameTime() + life) / life;
  if (health > WebGLMemory::curKillLessHpPercent) return false;
  if (WebGLMemory::IsNeedDestroy(item.destroyPolicy)) return true;
  // The policy spares the object for now, but it loses the experience it had earned, though not
  // its level.
  item.lifeExp = 0;
  return false;
}

}  // namespace

void StartParking() {
  constexpr std::string_view kRootName = "WebGLGoPool";
  if (RGUIEngine::IsOpen()) {
    RGUINode& root = *RGUIGameObjects::CreateEmptyNode(kRootName);
    root.MarkLogicRootTransform();
    parking.goPoolRoot = root.GetGameObject();
  } else {
    parking.goPoolRoot = New<SceneObject>(kRootName);
  }
  parking.goPoolRoot->SetActive(false);
  parking.goPoolRoot->KeepAcrossSceneLoads();
  parking.lifeTimes = LifeTimesOfDevice();
}

// Drops the lists without freeing their records, which OnGameStop has already given back.
void StopParking() {
  parking.goPool.clear();
  parking.waitCleanupList.Clear();
  parking.delayBackPoolList.Clear();
  parking.goCountInPool = parking.goMemPolicyCountInPool = 0;
  DestroyImmediate(std::exchange(parking.goPoolRoot, nullptr));
}

void CountParked(GameObjects::Statistics& statistics) {
  statistics.goCountInPool = parking.goCountInPool;
  statistics.goMemPolicyCountInPool = parking.goMemPolicyCountInPool;
}

bool TryPark(GoItem& item) {
  const List* parked = ParkedFor(item);
  // With 100 of a template parked, the next is refused and the caller destroys it.
  if (parked && parked->Count() >= kMaxCountInPool && !IsExempt(item)) return false;

  const int id = item.id;
  item.state = State::LoadSuccAndCreatedButInPool;
  Count(item, +1);
  PutAway(*item.go);
  // Hooks run by PutAway may have ended the record. True is right even so, for on false the caller
  // would destroy whatever the record holds now.
  if (item.id != id) return true;
  if (item.cleanup) parking.waitCleanupList.AddLast(&item);
  if (RGUIEngine::IsOpen() && IsExempt(item)) {
    parking.delayBackPoolList.AddLast(&item);
  } else {
    Offer(item);
  }
  return true;
}

bool TryGetGoInPool(GoItem& item) {
  GoItem* parked = ChooseParked(item);
  if (!parked) return false;
  // Must precede both ways on, as each of them gives the parked record back.
  Unpark(*parked);
  if (!IsValidGo(*parked)) {
    WebGLLogs::LogError(
        WebGLLogType::Error_One,
        fmt::format("[GameObjects] TryGetGoInPool，GameObject已被业务层非法释放, {}, {}, {}, {}", parked->bundleName,
                    parked->assetName, parked->prefab ? parked->prefab->Name() : "", parked->rguiNodeId));
    DestroyItem(*parked);
    return false;
  }

  InheritLife(*parked, item);
  // With its object taken out, the parked record can be destroyed below without ending the object
  // or lowering goCount.
  item.go = std::exchange(parked->go, nullptr);
  item.rguiNodeId = parked->rguiNodeId;
  // Moved out so that DestroyItem does not dispose of the old requester before the new one has
  // been told about it.
  const GameObjects::Requester oldRequester = std::move(parked->iRequester);
  const GameObjects::Requester requester = item.iRequester;
  DestroyItem(*parked);

  // Done while the record is certainly still this one, as the hooks in BringBack may release it.
  SetAttachPriority(item);
  BringBack(item.go, item.parent, item.prefab);
  if (requester) requester->OnGetInPool(oldRequester.get());
  if (oldRequester) oldRequester->Dispose();
  return true;
}

void UpdateCleanups() {
  Sweep(parking.waitCleanupList, kCleanupBudget, [](GoItem* item) {
    parking.waitCleanupList.RemoveValue(item);
    // Clearing the callback also makes the object eligible in ChooseParked again.
    const GameObjects::Cleanup cleanup = std::exchange(item->cleanup, nullptr);
    if (!item->go) return 1;
    Guarded([&] { cleanup(item->go.Get()); });
    return kCleanupCost;
  });
}

void UpdateDelayedParking() {
  Sweep(parking.delayBackPoolList, kDelayedParkingBudget, [](GoItem* item) {
    const RGUINode* root = RGUINodeTree::GetNodeInGo(item->go.Get());
    // Scripts still have something on the object, so it stays in the list for another look.
    if (root && !IsStripped(*item, *root)) return 1;
    if (root) {
      parking.delayBackPoolList.RemoveValue(item);
      Offer(*item);
    } else {
      Unpark(*item);
      DestroyItem(*item);
    }
    return kParkingCost;
  });
}

void UpdateDestroy() {
  Sweep(records.waitDestroyList, kDestroyBudget, [](GoItem* item) {
    // Something else destroyed the object while it was in use, so the record still holds its
    // template and its place in the count.
    if (item->state == State::LoadSuccAndCreated && !item->go) {
      DestroyItem(*item);
      return kDestroyLostCost;
    }
    // Records that are loading, in use or not yet offered have no time and are passed over.
    if (!item->intoPoolTime || !HasExpired(*item)) return 1;
    Unpark(*item);
    DestroyItem(*item);
    return kDestroyParkedCost;
  });
}

}  // namespace Quorvel::GoItems
