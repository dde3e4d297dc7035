/*
 * Spreads skin work over frames and tells the object pool which actors suit a request. Upate folds
 * the bones of one waiting actor, then carries out one queued change of all three parts. A queued
 * change has its item in waitChangeSkinQueue, which gives the turn, and an entry in changeSkinDic,
 * which finds it by actor; cancelling removes the entry and leaves the item for Upate to clear.
 * Requesters carry the three resource ids through GameObjects, so that a folded actor is reused
 * only for the same look.
 */
#include "pools/skins/change_skin_bones.h"

#include <algorithm>

#include "loading/tables/string_pool.h"

namespace Quorvel {

namespace {

using Item = ChangeSkinBones::ChangeSkinItem;
using Requester = ChangeSkinBones::ChangeSkinBoneObjRequester;

struct State {
  /// In the order the actors became due: the first is folded first.
  std::vector<ChangeSkinBone*> changeSkinBoneSet;
  ObjectPool<Item> changeSkinItemPool{[](Item& item) { item = {}; }};
  ObjectPool<Requester> requesterItemPool{[](Requester& requester) {
    requester.bodyResId = requester.faceResId = requester.hairResId = 0;
    requester.changeSkin = nullptr;
  }};
  // The one live item of an actor, by its object. A queued item without an entry here, or whose
  // actor's entry points to another item, is dead.
  std::unordered_map<Ref<Object>, Item*> changeSkinDic;
  std::deque<Item*> waitChangeSkinQueue;
  std::vector<ChangeSkinBones::Finder> finders;
};

State& S() {
  // Never destroyed: components that outlive the statics at exit still leave the set.
  static auto& state = *new State;
  return state;
}

// Null when the object is gone or is no ISkinChanger; the Ref is looked up afresh on each call.
ISkinChanger* Resolve(const Ref<Object>& changeSkin) { return dynamic_cast<ISkinChanger*>(changeSkin.Get()); }

}  // namespace

ChangeSkinBone* ChangeSkinBoneHandle::Get() const {
  const ISkinChanger* changer = Resolve(changeSkin);
  return changer ? changer->GetSkinBone() : nullptr;
}

void ChangeSkinBones::AddFinder(Finder finder) {
  auto& finders = S().finders;
  if (std::find(finders.begin(), finders.end(), finder) == finders.end()) finders.push_back(finder);
}

ISkinChanger* ChangeSkinBones::FindSkinChanger(SceneObject& object) {
  for (Finder finder : S().finders) {
    if (ISkinChanger* found = finder(object)) return found;
  }
  return nullptr;
}

void ChangeSkinBones::AddChangeSkin(ChangeSkinBone* changeSkinBone) {
  auto& set = S().changeSkinBoneSet;
  if (changeSkinBone && std::find(set.begin(), set.end(), changeSkinBone) == set.end()) set.push_back(changeSkinBone);
}

void ChangeSkinBones::RemoveChangeSkin(ChangeSkinBone* changeSkinBone) {
  std::erase(S().changeSkinBoneSet, changeSkinBone);
}

bool ChangeSkinBones::IsWaiting(const ChangeSkinBone* changeSkinBone) {
  const auto& set = S().changeSkinBoneSet;
  return std::find(set.begin(), set.end(), changeSkinBone) != set.end();
}

void ChangeSkinBones::Upate() {
  State& s = S();
  if (!s.changeSkinBoneSet.empty()) {
    // Out of the set before it folds, so it has one turn; folding does nothing if the actor is no
    // longer Optimizing.
    ChangeSkinBone* first = s.changeSkinBoneSet.front();
    s.changeSkinBoneSet.erase(s.changeSkinBoneSet.begin());
    if (first) first->OptimizeTransformHierarchy();
  }

  while (!s.waitChangeSkinQueue.empty()) {
    Item* item = s.waitChangeSkinQueue.front();
    s.waitChangeSkinQueue.pop_front();
    ISkinChanger* changer = Resolve(item->changeSkin);
    const auto entry = s.changeSkinDic.find(item->changeSkin);
    // An actor can cancel and ask again before its turn: then two items name it, and only the one
    // that the table points to counts.
    const bool live =
        item->state != ChangeSkinState::Cancel && changer && entry != s.changeSkinDic.end() && entry->second == item;
    if (!live) {
      // Dropped items go back to the pool too, or every cancelled change would keep one for good.
      if (entry != s.changeSkinDic.end() && entry->second == item) s.changeSkinDic.erase(entry);
      s.changeSkinItemPool.Release(item);
      continue;
    }
    // Out of the table first: a part change may queue this actor again.
    s.changeSkinDic.erase(entry);
    // The copy is needed because the released item may be reset, or taken again by a request made
    // inside ChangeSkinPart.
    const Item change = *item;
    item->state = ChangeSkinState::Succ;
    s.changeSkinItemPool.Release(item);
    changer->ChangeSkinPart(SkinType::Body, change.bodyPartAr.Get(), change.bodyResId);
    // Looked up again before each further part, as changing the one before may have destroyed the
    // actor.
    if ((changer = Resolve(change.changeSkin)))
      changer->ChangeSkinPart(SkinType::Face, change.facePartAr.Get(), change.faceResId);
    if ((changer = Resolve(change.changeSkin)))
      changer->ChangeSkinPart(SkinType::Hair, change.hairPartAr.Get(), change.hairResId);
    // One live change a frame; dead items in front of it cost no turn.
    break;
  }
}

void ChangeSkinBones::OnGameStop() {
  State& s = S();
  s.changeSkinBoneSet.clear();
  s.changeSkinDic.clear();
  // Released from the queue and not from the table, because cancelled items are only in the queue.
  for (Item* item : s.waitChangeSkinQueue) s.changeSkinItemPool.Release(item);
  s.waitChangeSkinQueue.clear();
}

void ChangeSkinBones::ChangeSkinAllPartAsync(ISkinChanger* changeSkin, Object* bodyPartAr, Object* facePartAr,
                                             Object* hairPartAr, int bodyResId, int faceResId, int hairResId) {
  if (!changeSkin) return;
  State& s = S();
  const Ref<Object> owner = &changeSkin->SkinChangerObject();
  // A reference into the table: a new actor's slot starts null, and the assignment below fills it
  // in place.
  Item*& item = s.changeSkinDic[owner];
  if (!item) {
    item = s.changeSkinItemPool.Get();
    item->changeSkin = owner;
    item->state = ChangeSkinState::Waiting;
    s.waitChangeSkinQueue.push_back(item);
  }
  // A repeated request overwrites the parts and keeps its place. Ids 1, 2, 3 followed by 4, 2, 3
  // before the turn give one change, to 4, 2, 3.
  item->bodyPartAr = bodyPartAr;
  item->facePartAr = facePartAr;
  item->hairPartAr = hairPartAr;
  item->bodyResId = bodyResId;
  item->faceResId = faceResId;
  item->hairResId = hairResId;
}

void ChangeSkinBones::CancelChangeSkinAllPart(ISkinChanger* changeSkin) {
  if (!changeSkin) return;
  State& s = S();
  const auto entry = s.changeSkinDic.find(Ref<Object>(&changeSkin->SkinChangerObject()));
  if (entry == s.changeSkinDic.end()) return;
  entry->second->state = ChangeSkinState::Cancel;
  // With the entry gone, the actor's next request takes a new item at the back of the queue.
  s.changeSkinDic.erase(entry);
}

GameObjects::Requester ChangeSkinBones::NewRequester(int bodyResId, int faceResId, int hairResId) {
  Requester* requester = S().requesterItemPool.Get();
  requester->bodyResId = bodyResId;
  requester->faceResId = faceResId;
  requester->hairResId = hairResId;
  // The pool owns it; Dispose gives it back.
  return GameObjects::Requester(requester, [](GameObjects::IRequester*) {});
}

int ChangeSkinBones::CreateInId(int bundleNameId, int assetNameId, GameObjects::Complete complete,
                                LoadPriority loadPriority, int bodyResId, int faceResId, int hairResId) {
  return GameObjects::CreateInIdWithRequester(bundleNameId, assetNameId, true, std::move(complete), loadPriority,
                                              NewRequester(bodyResId, faceResId, hairResId));
}

int ChangeSkinBones::CreateAndAttachInId(int bundleNameId, int assetNameId, GameObjects::Complete complete,
                                         LoadPriority loadPriority, int bodyResId, int faceResId, int hairResId) {
  return GameObjects::CreateAndAttachInIdWithRequester(bundleNameId, assetNameId, true, std::move(complete),
                                                       loadPriority, NewRequester(bodyResId, faceResId, hairResId));
}

ChangeSkinBones::Counts ChangeSkinBones::GetCounts() {
  const State& s = S();
  return {static_cast<int>(s.changeSkinBoneSet.size()), static_cast<int>(s.waitChangeSkinQueue.size()),
          static_cast<int>(s.changeSkinDic.size()), static_cast<int>(s.changeSkinItemPool.LentCount()),
          static_cast<int>(s.requesterItemPool.LentCount())};
}

void Requester::OnCreate(SceneObject& object) {
  ISkinChanger* found = ChangeSkinBones::FindSkinChanger(object);
  changeSkin = found ? &found->SkinChangerObject() : nullptr;
}

// OnCreate does the search for a skin changer; here the new requester takes the result over from
// the old one instead of searching again.
void Requester::OnGetInPool(IRequester* oldRequester) {
  if (auto* old = dynamic_cast<Requester*>(oldRequester)) changeSkin = old->changeSkin;
}

bool Requester::IsCanGetInObjPool(IRequester* newRequester) {
  ISkinChanger* changer = Resolve(changeSkin);
  const ChangeSkinBone* bone = changer ? changer->GetSkinBone() : nullptr;
  // An object without a folded actor can take any look. With a folded actor of 11, 21, 31, a
  // request for 11, 21, 32 is refused, since the changed hair would unfold the bones.
  if (!bone || !bone->IsBoneBeOptimized()) return true;
  const auto* asking = dynamic_cast<Requester*>(newRequester);
  return asking && asking->bodyResId == bone->GetSkinResId(SkinType::Body) &&
         asking->faceResId == bone->GetSkinResId(SkinType::Face) &&
         asking->hairResId == bone->GetSkinResId(SkinType::Hair);
}

void Requester::Dispose() { S().requesterItemPool.Release(this); }

}  // namespace Quorvel
