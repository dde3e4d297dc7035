/*
 * Drives the triggers of an actor by named animator events and checks what each kind does: slow
 * game time, stop effects, leave footprints or look up the follow camera. The helpers build the
 * actor inactive, fill its trigger lists and then wake it, and Hit sends an event through the
 * dispatcher on the same object. ActorController works on top of the triggers, switching kinds on
 * and off, and it also hands out hurts in portions. Time scale and main camera are global, so
 * tests put them back.
 */
#include "classic/actors/actor_triggers.h"

#include <numeric>

#include "classic/cameras/camera_follow.h"
#include "foundation/tables/game_layers.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "render/core/cameras.h"
#include "tests/support/engine_test.h"
#include "velmora/effects/effect_control.h"
#include "velmora/scene/footprints.h"

namespace Quorvel {
namespace {

class ActorTriggersTest : public EngineTest {
 protected:
  // The time scale is global, and a test may end in the middle of a pause, so it is reset here for
  // the next one.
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

  // The helpers add only ActorTriggers, so the dispatcher used here comes onto the object with
  // that component.
  static void Hit(ActorTriggers& actor, std::string_view event = "hit") {
    actor.GetObject().GetComponent<Velmora::AnimatorEventDispatcher>()->DispatchEvent(event, "", {});
  }

  /// An actor whose triggers `fill` sets up before it wakes.
  static ActorTriggers& ActorWith(const std::function<void(ActorTriggers&)>& fill) {
    auto* object = New<SceneObject>("walker");
    object->SetActive(false);
    auto* triggers = object->AddComponent<ActorTriggers>();
    fill(*triggers);
    object->SetActive(true);
    return *triggers;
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
      // Counted before `during` acts and before the frame runs, so the frame in which the owner is
      // disabled still counts as one. The full pause gives 4: after three frames 0.18 s have
      // passed, after four 0.24 s, which is past 0.2 s.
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
    // Set after the actor has woken, so the delay is read when the event arrives. Four frames of
    // 0.05 s pass the delay of 0.1 s but not the end of the pause at about 0.3 s, so an active
    // actor is still slow when checked.
    actor.halts[0].delay = 0.1f;
    Hit(actor);
    EXPECT_EQ(Time::TimeScale(), 1);
    if (deactivate) actor.GetObject().SetActive(false);
    RunFrames(4, 0.05f);
    EXPECT_EQ(Time::TimeScale() < 1, !deactivate) << deactivate;
    // The pass with the active actor ends while its pause is running, and the next pass expects to
    // begin at full speed.
    Time::SetTimeScale(1);
    Engine::DestroyImmediate(&actor.GetObject());
  }
}

TEST_F(ActorTriggersTest, EffectTriggersStopTheirEffectsAtTheirStopEventOrWhenAsked) {
  std::vector<Velmora::EffectControl*> controls;
  for (int n = 0; n < 2; ++n) controls.push_back(New<SceneObject>("spark")->AddComponent<Velmora::EffectControl>());
  const auto playAll = [&] {
    for (auto* control : controls) control->Play();
  };
  const auto stopped = [&] {
    using State = Velmora::EffectControl::PlayState;
    return std::ranges::all_of(controls, [](auto* control) {
      return control->State() == State::Stopping || control->State() == State::Fadeouting;
    });
  };
  ActorTriggers& actor = ActorWith([&](ActorTriggers& triggers) {
    ActorTriggerEffect& effect = triggers.effects.emplace_back();
    effect.eventName = "cast";
    effect.stopEvent = "interrupt";
    effect.effects = {controls[0], controls[1]};
  });
  auto* controller = actor.GetObject().AddComponent<ActorController>();

  playAll();
  Hit(actor, "cast");
  EXPECT_FALSE(stopped()) << "its own event stops nothing";
  Hit(actor, "interrupt");
  EXPECT_TRUE(stopped());

  playAll();
  controller->StopEffects();
  EXPECT_TRUE(stopped());
  controller->SetEnableEffect(false);
  EXPECT_FALSE(actor.Effects()[0].enabled);

  Engine::DestroyImmediate(controls[1]);  // an effect that has gone is passed over
  // The test's own pointer has to go as well, since playAll and stopped would use it. The
  // trigger's list keeps its entry for the destroyed effect.
  controls.pop_back();
  playAll();
  // The effect kind is still switched off from above, yet the stop event stops the effect: the
  // switch does not hold back stopping.
  Hit(actor, "interrupt");
  EXPECT_TRUE(stopped());
}

TEST_F(ActorTriggersTest, FootstepsLeaveTheWalkersPrintsBehindInOneMeshThatGoesWithIt) {
  auto* look = New<Velmora::Footprint>();
  look->material = New<Material>();
  ActorTriggers& actor = ActorWith([&](ActorTriggers& triggers) {
    for (const char* foot : {"left", "right"}) {
      ActorTriggerFootstep& step = triggers.footsteps.emplace_back();
      step.eventName = foot;
      step.footprint = look;
    }
    ActorTriggerFootstep& bare = triggers.footsteps.emplace_back();
    bare.eventName = "hop";
  });
  auto* foot = New<SceneObject>("foot");
  foot->GetTransform().SetParent(&actor.GetObject().GetTransform());
  // Only "right" gets a foot node; "left" has none and prints at the actor's root.
  actor.footsteps[1].footNode = &foot->GetTransform();

  Hit(actor, "hop");
  EXPECT_EQ(ObjectTable::Count(Velmora::FootprintMesh::kType), 0u) << "no footprint, no print";

  actor.GetObject().GetTransform().SetPosition({2, 0, 3});
  // The foot is a child of the actor, so it is placed after the actor; the other way round, the
  // actor's move would carry it along.
  foot->GetTransform().SetPosition({2.5f, 0, 3.2f});
  Hit(actor, "left");
  Hit(actor, "right");
  ASSERT_EQ(ObjectTable::Count(Velmora::FootprintMesh::kType), 1u) << "one mesh for the walker";
  Transform* mesh = nullptr;
  ObjectTable::ForEach(Velmora::FootprintMesh::kType,
                       [&](Object& prints) { mesh = &static_cast<Component&>(prints).GetObject().GetTransform(); });
  EXPECT_EQ(mesh->Parent(), nullptr) << "the prints stay where they were made";
  EXPECT_EQ(mesh->GetObject().GetComponent<MeshRenderer>()->SharedMaterial(), look->material.Get());
  // Facing +z: 0.5 long, 0.15 wide, 0.02 above the foot; the first at the walker's root, the second at the foot.
  const std::span<const Vector3> corners = mesh->GetObject().GetComponent<MeshFilter>()->sharedMesh->Positions();
  ASSERT_GE(corners.size(), 8u);
  // Each print has four corners, so 0 is the first corner of the left print and 7 the last of the
  // right. Left: x 2 - 0.075 = 1.925, z 3 + 0.25 = 3.25. Right: x 2.5 + 0.075 = 2.575, z 3.2 -
  // 0.25 = 2.95.
  EXPECT_NEAR(Length(corners[0] - Vector3{1.925f, 0.02f, 3.25f}), 0, 1e-5f);
  EXPECT_NEAR(Length(corners[7] - Vector3{2.575f, 0.02f, 2.95f}), 0, 1e-5f);

  // The mesh object has no parent, so it does not go with the actor's hierarchy; the walker's end
  // has to remove it separately. Destroy takes effect with the next frame.
  Engine::Destroy(&actor.GetObject());
  RunFrames();
  EXPECT_EQ(ObjectTable::Count(Velmora::FootprintMesh::kType), 0u);
}

TEST_F(ActorTriggersTest, TheFieldOfViewTriggerFindsTheFollowRigAboveTheMainCamera) {
  auto* rig = New<SceneObject>("rig");
  CameraFollow& follow = *CameraFollow::Bind(*rig);
  auto* eye = New<SceneObject>("eye");
  eye->GetTransform().SetParent(&rig->GetTransform(), false);
  Camera* camera = eye->AddComponent<Camera>();
  ActorTriggers& actor =
      ActorWith([](ActorTriggers& triggers) { triggers.cameraFOVs.emplace_back().eventName = "zoom"; });
  ActorTriggerCameraFOV& trigger = actor.cameraFOVs[0];
  // The 3 works as a marker: it stays while the trigger finds no rig and becomes 0 once the rig is
  // found. A disabled main camera is still noted in mainCamera, but the search for the rig stops
  // there.
  trigger.fadeTime = 3;

  Hit(actor, "zoom");
  EXPECT_FALSE(trigger.cameraFollow) << "no main camera";
  EXPECT_EQ(trigger.fadeTime, 3);

  eye->SetTag("MainCamera");
  Cameras::SetCameras(std::span<Camera* const>(&camera, 1));
  camera->SetEnabled(false);
  Hit(actor, "zoom");
  EXPECT_EQ(trigger.mainCamera.Get(), camera);
  EXPECT_FALSE(trigger.cameraFollow) << "the main camera is off";

  camera->SetEnabled(true);
  Hit(actor, "zoom");
  EXPECT_EQ(trigger.cameraFollow.Get(), &follow);
  EXPECT_EQ(trigger.fadeTime, 0);
  Cameras::SetCameras({});
}

TEST_F(ActorTriggersTest, AHurtIsHandedOutInPortionsThatAddUpToOne) {
  auto* object = New<SceneObject>("actor");
  auto* controller = object->AddComponent<ActorController>();
  controller->hurts = {{.Action = "slash", .HitCount = 3, .HitInterval = 0.1f}, {.Action = "poke", .HitCount = 0}};
  // A hit count of 0 and an action that is not in the list both give the whole hurt as one
  // portion, inside the call.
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
    // The bounds are those of three weights between 10 and 98, each divided by their sum: 10 / (10
    // + 98 + 98) at the least and 98 / (98 + 10 + 10) at the most.
    EXPECT_GE(portion, 10.f / 206);
    EXPECT_LE(portion, 98.f / 118);
  }
  EXPECT_NEAR(total, 1, 1e-6f);
  // Hits fall on whole frames, so a gap may miss 0.1 s by one frame of 0.02 s.
  EXPECT_NEAR(heard[1].second - heard[0].second, 0.1f, 0.021f);
  EXPECT_NEAR(heard[2].second - heard[1].second, 0.1f, 0.021f);

  // A controller that goes ends its hits.
  heard.clear();
  // The first portion is handed out inside the call, before the object is destroyed, so one is
  // heard and the other two are not.
  controller->PlayHurt("slash", [&](float portion) { heard.emplace_back(portion, 0); });
  Engine::DestroyImmediate(object);
  RunFrames(20, 0.02f);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ActorTriggersTest, TheMainRoleFlagMovesTheAreaColliderOnlyWhenItChanges) {
  auto* object = New<SceneObject>("actor");
  auto* area = New<SceneObject>("area");
  // Layer 7 marks the collider as untouched. A new controller already counts as the main role, so
  // setting true changes nothing; only a real change writes layer 0 or the main role's layer.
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
