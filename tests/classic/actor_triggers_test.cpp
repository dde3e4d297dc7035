#include "classic/actors/actor_triggers.h"

#include <numeric>

#include "foundation/tables/game_layers.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class ActorTriggersTest : public EngineTest {
 protected:
  ~ActorTriggersTest() override { Time::SetTimeScale(1); }

  /// An actor with one halt on the event "hit": `haltTime` seconds of real time at a tenth of the speed.
  ActorTriggers& Actor(float haltTime) {
    auto* object = New<SceneObject>("actor");
    object->SetActive(false);
    auto* triggers = object->AddComponent<ActorTriggers>();
    ActorTriggerHalt& halt = triggers->halts.emplace_back();
    halt.eventName = "hit";
    halt.haltTime = haltTime;
    halt.slowDown = 0.1f;
    object->SetActive(true);
    return *triggers;
  }

  static void Hit(ActorTriggers& actor) {
    actor.GetObject().GetComponent<Velmora::AnimatorEventDispatcher>()->DispatchEvent("hit", "", {});
  }
};

TEST_F(ActorTriggersTest, AHitPauseSlowsGameTimeForItsRealTimeAndAlwaysGivesItBack) {
  struct Case {
    const char* why;
    float haltTime;
    std::function<void(ActorTriggers&)> during;
    int framesOfSlowTime;
  };
  // Frames of 0.06 s of real time; the pause of 0.2 s spans four.
  for (const auto& [why, haltTime, during, slowFrames] : {
           Case{"no pause without a time", 0, nullptr, 0},
           Case{"runs its real time", 0.2f, nullptr, 4},
           Case{"switched off while it runs, still ends by its timer", 0.2f,
                [](ActorTriggers& actor) { actor.SetEnableHalt(false); }, 4},
           Case{"its owner disabled: back at once", 0.2f, [](ActorTriggers& actor) { actor.SetEnabled(false); }, 1},
       }) {
    ActorTriggers& actor = Actor(haltTime);
    RunFrames(1, 0.05f);
    Hit(actor);
    int slow = 0;
    for (int frame = 0; frame < 8; ++frame) {
      if (Time::TimeScale() < 1) ++slow;
      if (frame == 0 && during) during(actor);
      RunFrames(1, 0.06f);
    }
    EXPECT_EQ(slow, slowFrames) << why;
    EXPECT_EQ(Time::TimeScale(), 1) << why;
    Engine::DestroyImmediate(&actor.GetObject());
  }
}

TEST_F(ActorTriggersTest, ASwitchedOffKindIgnoresLaterEvents) {
  ActorTriggers& actor = Actor(0.2f);
  actor.SetEnableHalt(false);
  Hit(actor);
  EXPECT_EQ(Time::TimeScale(), 1);
  actor.SetEnableHalt(true);
  Hit(actor);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
}

TEST_F(ActorTriggersTest, ADelayedTriggerActsOnlyIfItsObjectIsStillActive) {
  for (const bool deactivate : {false, true}) {
    ActorTriggers& actor = Actor(0.2f);
    actor.halts[0].delay = 0.1f;
    Hit(actor);
    EXPECT_EQ(Time::TimeScale(), 1);
    if (deactivate) actor.GetObject().SetActive(false);
    RunFrames(4, 0.05f);
    EXPECT_EQ(Time::TimeScale() < 1, !deactivate) << deactivate;
    Time::SetTimeScale(1);
    Engine::DestroyImmediate(&actor.GetObject());
  }
}

TEST_F(ActorTriggersTest, AHurtIsHandedOutInPortionsThatAddUpToOne) {
  auto* object = New<SceneObject>("actor");
  auto* controller = object->AddComponent<ActorController>();
  controller->hurts = {{.Action = "slash", .HitCount = 3, .HitInterval = 0.1f}, {.Action = "poke", .HitCount = 0}};
  for (const char* action : {"poke", "none"}) {
    std::vector<float> portions;
    controller->PlayHurt(action, [&](float portion) { portions.push_back(portion); });
    EXPECT_THAT(portions, testing::ElementsAre(1.f)) << action;  // At once.
  }

  std::vector<std::pair<float, float>> heard;  // Portion, game time.
  controller->PlayHurt("slash", [&](float portion) { heard.emplace_back(portion, Time::GameTime()); });
  RunFrames(20, 0.02f);
  ASSERT_EQ(heard.size(), 3u);
  float total = 0;
  for (const auto& [portion, at] : heard) {
    total += portion;
    EXPECT_GE(portion, 10.f / 206);
    EXPECT_LE(portion, 98.f / 118);
  }
  EXPECT_NEAR(total, 1, 1e-6f);
  EXPECT_NEAR(heard[1].second - heard[0].second, 0.1f, 0.021f);
  EXPECT_NEAR(heard[2].second - heard[1].second, 0.1f, 0.021f);

  // A controller that goes ends its hits.
  heard.clear();
  controller->PlayHurt("slash", [&](float portion) { heard.emplace_back(portion, 0); });
  Engine::DestroyImmediate(object);
  RunFrames(20, 0.02f);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ActorTriggersTest, TheMainRoleFlagMovesTheAreaColliderOnlyWhenItChanges) {
  auto* object = New<SceneObject>("actor");
  auto* area = New<SceneObject>("area");
  area->SetLayer(7);
  auto* controller = object->AddComponent<ActorController>();
  controller->areaCollider = area->AddComponent<BoxCollider>();
  controller->SetIsMainRole(true);  // Already so.
  EXPECT_EQ(area->Layer(), 7);
  controller->SetIsMainRole(false);
  EXPECT_EQ(area->Layer(), 0);
  controller->SetIsMainRole(true);
  EXPECT_EQ(area->Layer(), GameLayers::MainRole());
}

}  // namespace
}  // namespace Quorvel
