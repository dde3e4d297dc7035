/*
 * Tests the flat hit tests of the small fight scene and the manager that runs them once a frame.
 * The first half feeds shapes, lines and points to the static math. The second half puts shapes in
 * the manager's lists by level and records who hears a hit from whom, as "target<source". Lists
 * are walked from their end, so the order of adding decides the order of the record. A bullet
 * remembers the targets it has hit, and callbacks may destroy objects or empty the lists during
 * the walk.
 */
#include "classic/fight/small_game_fight_scene.h"

#include <cmath>
#include <string>

#include "classic/classic_bindings.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

using Calc = SmallGameFightSceneMathCalcMgr;
using T = TriggerType;
using Level = SmallGameFightSceneMgr::CheckTriggerLevel;

FightShape Circle(float x, float y, float r) { return {T::Circular, {x, y}, 0, 0, 0, {}, r}; }
FightShape Rect(float x, float y, float w, float h, float degrees = 0, T type = T::Square) {
  return {type, {x, y}, degrees * 0.017453292f, w, h, {}, 0};
}
// An arc of radius 2 at the origin whose notch circle (radius 2, centred 2 along the arc's facing) bites off its front.
FightShape ArcShape(float x, float y, float degrees = 0) {
  return {T::Arc, {x, y}, degrees * 0.017453292f, 2, 0, {2, 0}, 2};
}

TEST(SmallGameFightSceneMath, ShapesMeetAsTheTableSays) {
  struct Case {
    const char* why;
    FightShape mine, other;
    bool hit;
  };
  // Numbers behind the closer rows: the corner (1, 1) is 0.707 from (1.5, 1.5), inside 0.75, but
  // 0.849 from (1.6, 1.6), outside 0.8. A 2 by 2 square turned by 45 degrees reaches 1.414 along
  // x, past the other's edge at 1.3. In the frame of the turned 4 by 0.5 rectangle the circle sits
  // 2.263 along its length, 0.263 past the end and within 0.3.
  const Case cases[] = {
      {"rectangles sharing an edge touch", Rect(0, 0, 2, 2), Rect(2, 0, 2, 2), true},
      {"rectangles apart", Rect(0, 0, 2, 2), Rect(2.1f, 0, 2, 2), false},
      {"turned rectangles sharing an edge do not", Rect(0, 0, 2, 2, 0, T::RoSquare), Rect(2, 0, 2, 2, 0, T::RoSquare),
       false},
      {"a turned rectangle reaches past the plain test", Rect(0, 0, 2, 2, 45, T::RoSquare),
       Rect(2.3f, 0, 2, 2, 0, T::RoSquare), true},
      {"a turned rectangle's gap is real", Rect(0, 0, 2, 0.2f, 90, T::RoSquare), Rect(1.5f, 0, 2, 2, 0, T::RoSquare),
       false},
      {"circles touching", Circle(0, 0, 1), Circle(3, 0, 2), true},
      {"circles apart", Circle(0, 0, 1), Circle(3.01f, 0, 2), false},
      {"circle at a rectangle's corner, inside the radius", Circle(1.5f, 1.5f, 0.75f), Rect(0, 0, 2, 2), true},
      {"circle at a rectangle's corner, outside", Circle(1.6f, 1.6f, 0.8f), Rect(0, 0, 2, 2), false},
      {"rectangle against a circle: the same test swapped", Rect(0, 0, 2, 2), Circle(1.5f, 1.5f, 0.75f), true},
      {"a turned rectangle turns the circle's offset", Circle(1.6f, 1.6f, 0.3f), Rect(0, 0, 4, 0.5f, 45, T::RoSquare),
       true},
      {"a plain rectangle ignores its angle for circles", Circle(1.6f, 1.6f, 0.3f), Rect(0, 0, 4, 0.5f, 45), false},
      {"circle against an arc: by the outer circles", Circle(3, 0, 1.1f), ArcShape(0, 0), true},
      {"arc against a circle, swapped", ArcShape(0, 0), Circle(0, 3.2f, 1), false},
      {"arc against an arc never hits", ArcShape(0, 0), ArcShape(0.5f, 0), false},
      {"unknown never hits", FightShape{T::Unknown, {}, 0, 2, 2, {}, 5}, Circle(0, 0, 5), false},
      {"against unknown never hits", Circle(0, 0, 5), FightShape{T::Unknown, {}, 0, 2, 2, {}, 5}, false},
      {"a rectangle across the arc's rim behind the notch hits", ArcShape(0, 0), Rect(-2, 0, 1, 1), true},
      {"a rectangle wholly inside the arc's circle does not", ArcShape(0, 0), Rect(-0.5f, 0, 0.5f, 0.5f), false},
      {"a rectangle far away does not", ArcShape(0, 0), Rect(-6, 0, 1, 1), false},
      {"a rectangle against an arc: swapped", Rect(-2, 0, 1, 1), ArcShape(0, 0), true},
  };
  // Rows that swap the two shapes are there because the test picks its routine by both types, in
  // either order.
  for (const Case& c : cases) EXPECT_EQ(Calc::CheckObjTrigger(c.mine, c.other), c.hit) << c.why;
}

TEST(SmallGameFightSceneMath, LinesAndCircles) {
  Vector2 a, b;
  // The first point returned is the one nearer the segment's end, the second the one nearer its
  // start.
  EXPECT_EQ(Calc::BetweenLineCircle({0, 0}, 1, {-2, 0}, {2, 0}, a, b), 2);
  EXPECT_NEAR(a.x, 1, 1e-5f);
  EXPECT_NEAR(b.x, -1, 1e-5f);
  EXPECT_EQ(Calc::BetweenLineCircle({0, 0}, 1, {-0.5f, 0}, {0.5f, 0}, a, b), 0) << "both ends inside";
  // A line that only grazes the circle does not count, although two circles that touch do.
  EXPECT_EQ(Calc::BetweenLineCircle({0, 0}, 1, {-2, 1}, {2, 1}, a, b), 0) << "passing at the radius";
  // Both ends coincide, so the length is zero and there is no direction to solve along.
  EXPECT_EQ(Calc::BetweenLineCircle({0, 0}, 1, {1, 1}, {1, 1}, a, b), 0) << "a point, not a segment";
  EXPECT_EQ((Vector2{a.x, b.y}), (Vector2{})) << "the points start at zero";
  EXPECT_TRUE(Calc::BetweenLine({0, 0}, {2, 2}, {0, 2}, {2, 0}));
  EXPECT_TRUE(Calc::BetweenLine({0, 0}, {2, 0}, {1, 0}, {1, 3})) << "touching counts";
  EXPECT_FALSE(Calc::BetweenLine({0, 0}, {2, 0}, {3, -1}, {3, 1}));
  EXPECT_FLOAT_EQ(Calc::PointToLineLen({0, 0}, {2, 0}, {1, 3}), 3);
  // The foot of the perpendicular falls outside the segment, so the distance is taken to the end
  // (2, 0): offsets 3 and 4 give 5. The endless line would give 4.
  EXPECT_FLOAT_EQ(Calc::PointToLineLen({0, 0}, {2, 0}, {5, 4}), 5);
  // Positive when the third point lies to the left of the line from the first to the second.
  EXPECT_FLOAT_EQ(Calc::GetPointCross({0, 0}, {1, 0}, {0, 1}), 1);
}

class FightScene : public EngineTest {
 protected:
  FightScene() {
    manager = New<SceneObject>("fight")->AddComponent<SmallGameFightSceneMgr>();
    manager->SetIsPlay();
  }

  // A circle of radius 0.5 at (x, 0), taking part under `id`, in the manager's list of `level`.
  SmallGameFightSceneObj* Add(int id, float x, Level level) {
    auto* obj = New<SceneObject>("obj" + std::to_string(id))->AddComponent<SmallGameFightSceneObj>();
    obj->GetTransform().SetPosition({x, 0, 0});
    obj->clientObjId = id;
    // Both the flag and an id of at least 1 are needed to take part.
    obj->isVaild = true;
    obj->SetChcekRange(0.5f);
    obj->SetTriggerCallBack([this, id](int by) { heard += std::to_string(id) + "<" + std::to_string(by) + " "; });
    EXPECT_TRUE(manager->TryAdd(obj, static_cast<int>(level)));
    return obj;
  }

  std::string Heard() { return std::exchange(heard, {}); }

  SmallGameFightSceneMgr* manager;
  std::string heard;
};

TEST_F(FightScene, BulletsHitEachTargetOnceWithinTheirLimit) {
  Add(1, 0, Level::Monster);
  Add(2, 0.5f, Level::Monster);
  SmallGameFightSceneObj* bullet = Add(10, 0.25f, Level::HeroBullet);
  // The bullet at 0.25 overlaps both monsters, as the centres are 0.25 apart and the radii add up
  // to 1. The limit alone keeps it to one hit.
  bullet->SetLimitTriggerInfo(1);
  RunFrames();
  EXPECT_EQ(Heard(), "2<10 ") << "monsters from the end of the list: the last one added is met first";
  RunFrames();
  EXPECT_EQ(Heard(), "") << "the limit is spent";

  // Zero means no limit. The earlier hit on monster 2 is still remembered, so only monster 1 is
  // new.
  bullet->SetLimitTriggerInfo(0);
  RunFrames();
  EXPECT_EQ(Heard(), "1<10 ") << "without a limit it hits the monster it had not hit";
  bullet->ClearOneTrigger(2);
  RunFrames();
  EXPECT_EQ(Heard(), "2<10 ") << "forgetting a hit lets it hit again";

  // Bonuses hear bullets, then heroes; heroes hear nothing.
  Add(20, 0.25f, Level::JiaCheng);
  Add(30, 0, Level::MainHero);
  RunFrames();
  // The bullet remembers both monsters by now, so only the bonus is a new target.
  EXPECT_EQ(Heard(), "20<10 20<30 ");
  manager->SetIsStop();
  // With its memory cleared the bullet could hit everything again, so the silence comes from the
  // stop alone.
  bullet->ClearAllTriggerInfo();
  RunFrames();
  EXPECT_EQ(Heard(), "") << "only a playing scene tests";
}

TEST_F(FightScene, ListsAskedOfUnknownLevelsAreRefused) {
  SmallGameFightSceneObj* obj = Add(1, 0, Level::Monster);
  // Level 3 is the monster list, to which Add has already given the object.
  EXPECT_FALSE(manager->TryAdd(obj, 3)) << "already there";
  EXPECT_FALSE(manager->TryAdd(nullptr, 3));
  ExpectLog("TryAdd Error!!!    5");
  EXPECT_FALSE(manager->TryAdd(obj, 5));
  EXPECT_EQ(manager->TryGetList(0), nullptr);
  EXPECT_TRUE(manager->TryRemove(obj, 3));
  // Removing what is no longer in the list answers false and logs nothing.
  EXPECT_FALSE(manager->TryRemove(obj, 3));
}

// Each callback here ends objects or shortens the lists under the walk.
TEST_F(FightScene, CallbacksMayDestroyAnythingAndShortenTheListsWalked) {
  SmallGameFightSceneObj* first = Add(1, 0, Level::Monster);
  SmallGameFightSceneObj* second = Add(2, 0, Level::Monster);
  SmallGameFightSceneObj* third = Add(3, 0, Level::Monster);
  SmallGameFightSceneObj* bulletA = Add(10, 0, Level::HeroBullet);
  Add(11, 0, Level::HeroBullet);
  // The third monster, hit first, destroys itself, the monster next in the walk and the bullet that the walk
  // would come to next.
  third->SetTriggerCallBack([&](int by) {
    heard += "3<" + std::to_string(by) + " ";
    DestroyImmediate(&second->GetObject());
    DestroyImmediate(&third->GetObject());
    DestroyImmediate(&bulletA->GetObject());
  });
  int passes = 0;
  manager->SetOnceEndCallBack([&] { ++passes; });
  RunFrames();
  // Monster 3 meets bullet 11 first. Its callback destroys bullet 10 and monsters 2 and 3, so the
  // walk passes over them and goes on to monster 1, which bullet 11 hits.
  EXPECT_EQ(Heard(), "3<11 1<11 ");
  EXPECT_EQ(passes, 1);
  // Destroyed entries stay in the lists until the next pass removes them.
  RunFrames();
  EXPECT_EQ(manager->monsterList.size(), 1u) << "the destroyed ones are taken out";
  EXPECT_EQ(manager->heroBullet.size(), 1u);

  // A monster that empties every list from its callback.
  Add(4, 0, Level::Monster);
  Add(12, 0, Level::HeroBullet);
  Add(13, 0, Level::HeroBullet);
  first->SetTriggerCallBack([&](int by) {
    heard += "1<" + std::to_string(by) + " ";
    manager->Reset();
    manager->SetIsPlay();
  });
  RunFrames();
  // Monster 4 was added last and is walked first, against 13, 12 and 11. Monster 1 then hears 13
  // and empties the lists, which ends the walk before bullet 12. Bullet 11 had hit it already.
  EXPECT_EQ(Heard(), "4<13 4<12 4<11 1<13 ");
  EXPECT_TRUE(manager->monsterList.empty());

  // Heroes destroyed before and inside the pass; a bonus hit by a hero ends the manager.
  SmallGameFightSceneObj* bonus = Add(20, 0, Level::JiaCheng);
  Add(31, 0, Level::MainHero);
  // A Ref turns null once its object is destroyed, so the callback can test it on the second hit.
  // A raw pointer would still look valid.
  const Ref<SmallGameFightSceneObj> doomed = Add(32, 0, Level::MainHero);
  DestroyImmediate(&Add(30, 0, Level::MainHero)->GetObject());  // walked first
  bonus->SetTriggerCallBack([&](int by) {
    heard += "20<" + std::to_string(by) + " ";
    if (doomed) DestroyImmediate(&doomed->GetObject());
    if (by == 31) DestroyImmediate(&manager->GetObject());
  });
  passes = 0;
  manager->SetOnceEndCallBack([&] { ++passes; });
  RunFrames();
  // Hero 30 was destroyed before the pass and 32 goes during its own hit. Hero 31 is still
  // reached, and its hit destroys the manager.
  EXPECT_EQ(Heard(), "20<32 20<31 ") << "the destroyed hero is passed over, not read";
  EXPECT_EQ(passes, 0) << "a manager ended by a callback stops its pass";
  // One more frame shows that nothing still calls into the destroyed manager.
  RunFrames();
}

TEST_F(FightScene, ATargetThatStopsTakingPartHearsNoMore) {
  SmallGameFightSceneObj* monster = Add(1, 0, Level::Monster);
  Add(10, 0, Level::HeroBullet);
  Add(11, 0, Level::HeroBullet);
  monster->SetTriggerCallBack([&](int by) {
    heard += "1<" + std::to_string(by) + " ";
    monster->isVaild = false;
  });
  RunFrames();
  // The flag is looked at again between bullets, so bullet 10 no longer reaches the monster in the
  // same pass.
  EXPECT_EQ(Heard(), "1<11 ");
  RunFrames();
  EXPECT_TRUE(manager->monsterList.empty()) << "an invalid monster leaves its list";
  monster->isVaild = true;
  monster->clientObjId = 0;
  EXPECT_FALSE(monster->IsVaild()) << "an id below 1 does not take part";
}

class ScriptedFightScene : public ScriptTest {
 protected:
  ScriptedFightScene() {
    RegisterClassicTypes();
    BindClassicGameplay(globals);
  }
};

TEST_F(ScriptedFightScene, AScriptSetsUpAndPlaysTheScene) {
  // A level that exists but is empty gives an empty table, while a level without a list gives nil.
  // The two pieces stand 1.5 apart and still overlap.
  ASSERT_TRUE(RunLua(R"(
    local function Piece(name, id, x)
      local object = Engine.SceneObject(name)
      object.transform.position = Engine.Vector3(x, 0, 0)
      local shape = object:AddComponent(typeof(SmallGameFightSceneObj))
      shape.ClientObjId = id
      shape.IsVaild = true
      shape:SetTriggerInfo(1, 2, 2, 0, 0)
      return shape
    end
    heard = {}
    scene = Engine.SceneObject("scene"):AddComponent(typeof(SmallGameFightSceneMgr))
    monster = Piece("monster", 11, 0)
    monster:SetTriggerCallBack(function(by) heard[#heard + 1] = by end)
    assert(scene:TryAdd(monster, 3))
    assert(scene:TryAdd(Piece("shot", 101, 1.5), 2))
    assert(#scene:TryGetList(2) == 1 and #scene:TryGetList(1) == 0)
    assert(scene:TryGetList(0) == nil and scene:TryGetList(7) == nil, "no list for a level that has none")
    passes = 0
    scene:SetOnceEndCallBack(function() passes = passes + 1 end)
    scene:SetIsPlay())"));
  RunFrames(2);
  // Two passes but a single hit: the shot remembers the monster across frames.
  EXPECT_TRUE(RunLua("assert(#heard == 1 and heard[1] == 101 and passes == 2, #heard .. ' ' .. passes)"));
}

}  // namespace
}  // namespace Quorvel
