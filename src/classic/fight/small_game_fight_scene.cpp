/*
 * Runs the hits of a small 2D fight, where objects know each other by script id. While the state
 * is Playing, each update walks the monsters and then the bonuses, calls CheckTrigger on each
 * possible hitter, and calls DoTrigger on the target that was met. The record of hits lives on the
 * hitter, so one contact is reported once and not every frame. Callbacks may change the lists in
 * the middle of a pass, and the loops are built around that.
 */
#include "classic/fight/small_game_fight_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/log.h"
#include "platform/objects/transform.h"

namespace Quorvel {
namespace {

using Obj = SmallGameFightSceneObj;
using Calc = SmallGameFightSceneMathCalcMgr;

bool Takes(const Ref<Obj>& obj) { return obj && obj->IsVaild(); }

}  // namespace

void Obj::Reset() {
  triggerCallback = nullptr;
  checkRange = param1 = param2 = 0;
  param3 = {};
  isVaild = false;
  clientObjId = -1;
  triggerType = TriggerType::Circular;
  triggerSet.clear();
  isLimitTirgger = false;
  curTirggerCount = maxCanTirggerCount = 0;
}

void Obj::SetTriggerInfo(int type, float p1, float p2, float p3x, float p3y) {
  // A number outside 0 to 4, such as 7, becomes Unknown, a type that CheckObjTrigger never lets
  // meet anything.
  triggerType = type >= 0 && type <= 4 ? static_cast<TriggerType>(type) : TriggerType::Unknown;
  param1 = p1;
  param2 = p2;
  param3 = {p3x, p3y};
}

void Obj::SetLimitTriggerInfo(int maxCount) {
  isLimitTirgger = maxCount > 0;
  // Only the count restarts. Ids already in triggerSet stay there, so those targets remain blocked
  // until they are cleared.
  curTirggerCount = 0;
  maxCanTirggerCount = maxCount;
}

bool Obj::MayHit(const Obj& obj) const {
  if (triggerSet.contains(obj.clientObjId)) return false;
  // With a limit of 1, the first recorded hit makes the count 1, and 1 >= 1 refuses further
  // targets.
  return !(isLimitTirgger && curTirggerCount >= maxCanTirggerCount);
}

bool Obj::TryTrigger(const Obj& obj) const { return MayHit(obj) && Calc::CheckObjTrigger(Shape(), obj.Shape()); }

bool Obj::CheckTrigger(const Obj& obj) {
  if (!TryTrigger(obj)) return false;
  if (isLimitTirgger) ++curTirggerCount;
  // The record is keyed by script id, so two targets sharing an id count as one. The target's own
  // record is untouched.
  triggerSet.insert(obj.clientObjId);
  return true;
}

void Obj::DoTrigger(int targetClientId) {
  if (clientObjId <= 0 || !isVaild) return;
  // The callback runs from a copy, since it may replace triggerCallback or destroy this object
  // while it runs.
  if (const auto told = triggerCallback) told(targetClientId);
}

void Obj::FixObjIsTrigger(int id) {
  // Marks a target as hit without a shape test; an id already recorded does not use up the limit
  // again.
  if (!triggerSet.insert(id).second) return;
  if (isLimitTirgger) ++curTirggerCount;
}

void Obj::ClearOneTrigger(int id) {
  if (triggerSet.erase(id) == 0) return;
  if (isLimitTirgger) --curTirggerCount;
}

void Obj::ClearAllTriggerInfo() {
  triggerSet.clear();
  if (isLimitTirgger) curTirggerCount = 0;
}

Engine::Vector3 Obj::GetPosition() const { return GetTransform().Position(); }
Engine::Quaternion Obj::GetDrawRotation() const { return GetTransform().Rotation(); }

FightShape Obj::Shape() const {
  const Transform& t = GetTransform();
  const Engine::Vector3 p = t.Position();
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below, about 4.712 radians.
  float degrees = std::fmod(t.EulerAngles().z, 360.f);
  if (degrees < 0) degrees += 360;
  return {triggerType, {p.x, p.y}, degrees * 0.017453292f, param1, param2, param3, checkRange};
}

void SmallGameFightSceneMgr::Reset() {
  gameState = GameState::None;
  heroList.clear();
  heroBullet.clear();
  monsterList.clear();
  jiachengList.clear();
  onceEndCallback = nullptr;
  rectX = rectY = rectW = rectH = 0;
}

void SmallGameFightSceneMgr::SetRect(float x, float y, float w, float h) {
  rectX = x;
  rectY = y;
  rectW = w;
  rectH = h;
}

SmallGameFightSceneMgr::List* SmallGameFightSceneMgr::TryGetList(int level) {
  switch (static_cast<CheckTriggerLevel>(level)) {
    case CheckTriggerLevel::MainHero: return &heroList;
    case CheckTriggerLevel::HeroBullet: return &heroBullet;
    case CheckTriggerLevel::Monster: return &monsterList;
    case CheckTriggerLevel::JiaCheng: return &jiachengList;
    default: return nullptr;
  }
}

bool SmallGameFightSceneMgr::TryAdd(Obj* obj, int level) {
  if (!obj) return false;
  List* list = TryGetList(level);
  if (!list) {
    Log::Error("TryAdd Error!!!    {}", level);
    return false;
  }
  // Duplicates are refused within one level only; the same object may stand in lists of different
  // levels.
  if (std::find(list->begin(), list->end(), Ref<Obj>(obj)) != list->end()) return false;
  list->push_back(obj);
  return true;
}

bool SmallGameFightSceneMgr::TryRemove(Obj* obj, int level) {
  if (!obj) return false;
  List* list = TryGetList(level);
  if (!list) {
    Log::Error("TryAdd Error!!!    {}", level);
    return false;
  }
  const auto found = std::find(list->begin(), list->end(), Ref<Obj>(obj));
  if (found == list->end()) return false;
  list->erase(found);
  return true;
}

void SmallGameFightSceneMgr::OnUpdate() {
  // The state is read once per update, so a callback that stops the game does not cut short the
  // pass under way.
  if (gameState == GameState::Playing) CheckAll();
}

// Every walk goes from the end to the front by index, and checks the index again after each callback: a callback may
// destroy any object, take it out of its list, empty the lists, or destroy this manager.
bool SmallGameFightSceneMgr::BulletsHit(const Ref<Obj>& target) {
  const Ref<SmallGameFightSceneMgr> self = this;
  for (size_t j = heroBullet.size(); j-- > 0 && Takes(target);) {
    // If a callback at index 4 empties the list, indexes 3 to 0 are skipped here instead of being
    // read past the end.
    if (j >= heroBullet.size()) continue;
    const Ref<Obj> bullet = heroBullet[j];
    if (!Takes(bullet)) {
      // Erasing at j shifts only entries the walk has already passed. A dropped bullet must be
      // added again to take part later.
      heroBullet.erase(heroBullet.begin() + static_cast<std::ptrdiff_t>(j));
      continue;
    }
    if (!bullet->CheckTrigger(*target) || !Takes(target)) continue;
    target->DoTrigger(bullet->clientObjId);
    if (!self) return false;
  }
  return true;
}

bool SmallGameFightSceneMgr::HeroesHit(const Ref<Obj>& bonus) {
  const Ref<SmallGameFightSceneMgr> self = this;
  for (size_t j = heroList.size(); j-- > 0 && Takes(bonus);) {
    if (j >= heroList.size()) continue;
    const Ref<Obj> hero = heroList[j];
    if (!hero) continue;  // a destroyed hero is passed over; the scripts take heroes out themselves
    if (!hero->CheckTrigger(*bonus) || !Takes(bonus)) continue;
    bonus->DoTrigger(hero->clientObjId);
    if (!self) return false;
  }
  return true;
}

// Monsters go first, so a bullet limited to one hit that strikes a monster has nothing left for a
// bonus in the same pass.
void SmallGameFightSceneMgr::CheckAll() {
  for (size_t i = monsterList.size(); i-- > 0;) {
    if (i >= monsterList.size()) continue;
    const Ref<Obj> monster = monsterList[i];
    if (!Takes(monster)) {
      monsterList.erase(monsterList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // False means that this manager is gone, so no member may be touched after it.
    if (!BulletsHit(monster)) return;
  }
  for (size_t i = jiachengList.size(); i-- > 0;) {
    if (i >= jiachengList.size()) continue;
    const Ref<Obj> bonus = jiachengList[i];
    if (!Takes(bonus)) {
      jiachengList.erase(jiachengList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!BulletsHit(bonus) || !HeroesHit(bonus)) return;
  }
  // Runs at the end of each completed pass, whether or not anything was hit, and from a copy
  // because it may replace itself.
  if (const auto told = onceEndCallback) told();
}

}  // namespace Quorvel
