#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "classic/fight/small_game_fight_scene_math.h"
#include "platform/math/quaternion.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

/// A hero, bullet, monster or bonus of the small fight scene: its shape, and the record of what it has hit.
class SmallGameFightSceneObj final : public Behaviour {
  ENGINE_OBJECT(SmallGameFightSceneObj, Behaviour);

 public:
  using TriggerCallback = std::function<void(int)>;

  void Reset();
  /// Taking part: a script id of 1 or more, and marked valid.
  bool IsVaild() const { return clientObjId >= 1 && isVaild; }
  void SetIsVaild(bool valid) { isVaild = valid; }

  void SetTriggerInfo(int type, float p1, float p2, float p3x, float p3y);
  void SetChcekRange(float range) { checkRange = range; }
  void SetTriggerCallBack(TriggerCallback callback) { triggerCallback = std::move(callback); }
  /// At most `maxCount` hits from now when it is above 0; no limit otherwise.
  void SetLimitTriggerInfo(int maxCount);

  /// Whether this object meets `obj` and may still hit it; records the hit when so.
  bool CheckTrigger(const SmallGameFightSceneObj& obj);
  /// The same test, recording nothing.
  bool TryTrigger(const SmallGameFightSceneObj& obj) const;
  /// Tells this object's callback that `targetClientId` hit it, while it takes part.
  void DoTrigger(int targetClientId);
  void FixObjIsTrigger(int id);
  void ClearOneTrigger(int id);
  void ClearAllTriggerInfo();

  Engine::Vector3 GetPosition() const;
  Engine::Quaternion GetDrawRotation() const;
  /// The shape where the object stands now.
  FightShape Shape() const;

  bool isVaild = false;
  int clientObjId = -1;
  TriggerCallback triggerCallback;
  std::unordered_set<int> triggerSet;
  bool isLimitTirgger = false;
  int curTirggerCount = 0;
  int maxCanTirggerCount = 0;
  float param1 = 0, param2 = 0;
  Vector2 param3;
  float checkRange = 0;
  TriggerType triggerType = TriggerType::Circular;

 private:
  bool MayHit(const SmallGameFightSceneObj& obj) const;
};

/// The hit tests of the small fight scene, each frame while it plays: hero bullets against monsters and bonuses, and
/// heroes against bonuses. The hit object's callback hears the hitter's script id; the scripts do the rest.
class SmallGameFightSceneMgr final : public Behaviour {
  ENGINE_OBJECT(SmallGameFightSceneMgr, Behaviour);

 public:
  enum class CheckTriggerLevel { Unknown = 0, MainHero = 1, HeroBullet = 2, Monster = 3, JiaCheng = 4 };
  enum class GameState { None = 0, Playing = 1, Stop = 2 };
  using List = std::vector<Ref<SmallGameFightSceneObj>>;

  void Reset();
  void SetRect(float x, float y, float w, float h);
  void SetIsPlay() { gameState = GameState::Playing; }
  void SetIsStop() { gameState = GameState::Stop; }
  void SetOnceEndCallBack(std::function<void()> callback) { onceEndCallback = std::move(callback); }
  /// The list of a level, or null for a level without one.
  List* TryGetList(int level);
  bool TryAdd(SmallGameFightSceneObj* obj, int level);
  bool TryRemove(SmallGameFightSceneObj* obj, int level);

  /// One pass of the hit tests, in any state.
  void CheckAll();

  GameState gameState = GameState::None;
  List heroList, heroBullet, monsterList, jiachengList;
  std::function<void()> onceEndCallback;
  float rectX = 0, rectY = 0, rectW = 0, rectH = 0;

 protected:
  void OnUpdate() override;

 private:
  /// Bullets against one target, while it takes part; false when a callback ended this manager.
  bool BulletsHit(const Ref<SmallGameFightSceneObj>& target);
  /// Heroes against one bonus, the same way.
  bool HeroesHit(const Ref<SmallGameFightSceneObj>& bonus);
};

}  // namespace Quorvel
