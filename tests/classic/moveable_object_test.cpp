/*
 * Walks, stops, drops and flies a MoveableObject over box colliders, and checks where it ends and
 * what it reports. The fixture collects move codes in one string and flight states in another, so
 * that a test can compare whole sequences of events. Walking stays on the measured ground, while
 * light-body mode adds an ActorQingGong component for falls and jumps. The last test drives that
 * flight component directly, without a mover.
 */
#include "classic/actors/moveable_object.h"

#include "foundation/tables/game_layers.h"
#include "platform/animation/animator.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::Keyframe;

class ClassicMover : public EngineTest {
 protected:
  ClassicMover() {
    // The top lies at y 0 (-0.5 plus half of 1), and x and z run from -50 to 150.
    Box("ground", {50, -0.5f, 50}, {200, 1, 200}, GameLayers::Walkable());
    actor = New<SceneObject>("actor");
    actor->SetLayer(GameLayers::MainRole());
    auto* capsule = actor->AddComponent<CapsuleCollider>();
    // A height of 2 centred at 1 puts the capsule's lower end at the object's own origin, so the
    // actor's y is the height of its feet.
    capsule->SetCenter({0, 1, 0});
    capsule->SetRadius(0.05f);  // thin, so that it leaves a ledge as soon as its centre does
    capsule->SetHeight(2);
    actor->GetTransform().SetPosition({40, 0, 40});
    mover = actor->AddComponent<MoveableObject>();
    // In the tests below code 1 is an arrival, 0 a stop and 2 a walk blocked by a step.
    mover->SetMoveCallback([this](int code) { heard += std::to_string(code) + " "; });
    mover->SetStateChangeCallBack([this](QingGongState state) { states += std::to_string(static_cast<int>(state)); });
    Physics::SyncTransforms();
  }

  static void Box(std::string name, Vector3 center, Vector3 size, int layer) {
    auto* object = New<SceneObject>(std::move(name));
    object->SetLayer(layer);
    object->GetTransform().SetPosition(center);
    object->AddComponent<BoxCollider>()->SetSize(size);
    // Without the sync, physics queries made before the next step could miss the new box or find
    // it at its old place.
    Physics::SyncTransforms();
  }

  Vector3 Position() const { return actor->GetTransform().Position(); }
  // Empties the record as it reads it, so each check covers only the codes since the one before.
  std::string Heard() { return std::exchange(heard, {}); }
  bool Landed() {
    return RunUntil([&] { return mover->IsOnGround(); });
  }

  SceneObject* actor;
  MoveableObject* mover;
  std::string heard, states;
};

TEST_F(ClassicMover, StandsOnTheWaterWhereItIsDeeperThanTheWaterHeight) {
  Box("water", {40, 0.1f, 40}, {10, 1, 10}, GameLayers::Water());  // surface 0.6 above the ground
  std::string told;
  mover->SetEnterWaterCallBack([&](bool in) { told += in ? "in " : "out "; });
  EXPECT_EQ(told, "out ") << "a new callback hears the present state at once";
  // The water is 0.6 deep: above a limit of 0.5 the actor stands on the surface, and below a limit
  // of 0.7 it stands on the ground. Changing the limit moves it at once, without a frame.
  mover->SetWaterHeight(0.5f);
  mover->SetCheckWater(true);
  EXPECT_NEAR(Position().y, 0.6f, 1e-3f);
  mover->SetWaterHeight(0.7f);
  EXPECT_NEAR(Position().y, 0, 1e-3f);
  EXPECT_EQ(told, "out in out ");
  EXPECT_NEAR(mover->Height(GameLayers::Water(), {}), 0.6f, 1e-3f) << "the zero point measures under the object";
}

TEST_F(ClassicMover, MeasuresOnlyTheLayerWhoseBitItsNumberIs) {
  EXPECT_NEAR(mover->Height(GameLayers::Walkable(), {}), 0, 1e-3f);
  // A 32-bit shift that wraps would turn this number back into the walkable bit and find the
  // ground at 0. Negative infinity is the answer for no ground.
  EXPECT_EQ(mover->Height(GameLayers::Walkable() + 32, {}), -Math::kInfinity) << "no bit, so no ground";
  EXPECT_EQ(mover->Height(-1, {}), -Math::kInfinity) << "a layer the table lacks hits nothing";
}

TEST_F(ClassicMover, AWalkerStandsExactlyOnALargeGround) {
  Box("field", {0, 1.5f, 0}, {1000, 1, 1000}, GameLayers::Walkable());  // top at 2, far wider than a walk
  // The y of 0 lies under the field; the mover puts the actor on the top at 2.
  mover->SetPosition(Vector3{440, 0, -430});
  EXPECT_NEAR(Position().y, 2, 1e-5f);
  mover->MoveTo({470, 0, -460}, 20);
  // The walk is about 42.4 units, a little over two seconds at speed 20. The frame limit keeps a
  // walk that never ends from hanging the test.
  for (int i = 0; i < 200 && mover->IsMoving(); ++i) {
    RunFrames();
    ASSERT_NEAR(Position().y, 2, 1e-5f) << "at " << Position().x << ", " << Position().z;
  }
  EXPECT_EQ(Heard(), "1 ");
}

TEST_F(ClassicMover, WalksArriveOnceAndStopsAlwaysTell) {
  // The target's y of 9 has no effect: the walk is horizontal and the ground sets the height.
  mover->MoveTo({40, 9, 41}, 2);
  for (int i = 0; i < 40 && mover->IsMoving(); ++i) RunFrames();
  EXPECT_EQ(Position().x, 40);
  EXPECT_EQ(Position().z, 41) << "the last step ends exactly at the target";
  EXPECT_NEAR(Position().y, 0, 1e-3f) << "on the ground";
  // The walk is already over, yet the stop still reports its 0 after the arrival's 1.
  mover->StopMove();
  EXPECT_EQ(Heard(), "1 0 ");
  mover->RotateTo(Position() + Vector3{0, 5, 0}, 1);
  EXPECT_FALSE(mover->GetIsRotating()) << "nothing to turn to straight above";
}

// The flight's settings and its steering target wait for light-body mode: outside it they touch neither the walk nor
// the object.
TEST_F(ClassicMover, FlightSettingsAndTargetDoNothingOutsideLightBodyMode) {
  mover->MoveTo({40, 0, 44}, 2);
  mover->SetQingGongTarget({46, 0, 40});
  mover->SetGravityMultiplier(3);
  mover->SetDrag(0.5f);
  EXPECT_EQ(actor->GetComponent<ActorQingGong>(), nullptr) << "no flight component made";
  for (int i = 0; i < 200 && mover->IsMoving(); ++i) RunFrames();
  EXPECT_EQ(Heard(), "1 ");
  EXPECT_EQ(Position().x, 40) << "the walk kept its own target";
  EXPECT_EQ(Position().z, 44);

  // The same calls now reach the flight component, which stays disabled: settings and a target
  // alone start no flight.
  mover->enableQingGong = true;
  mover->SetQingGongTarget({46, 0, 40});
  mover->SetGravityMultiplier(3);
  mover->SetDrag(0.5f);
  EXPECT_EQ(mover->QingGong().m_GravityMultiplier, 3);
  EXPECT_EQ(mover->QingGong().Drag(), 0.5f);
  EXPECT_FALSE(mover->QingGong().Enabled());
}

TEST_F(ClassicMover, ALightBodyWalkStopsAtAHighStepAndFallsOffALowOne) {
  Box("ledge", {45, 0.75f, 40}, {4, 1.5f, 4}, GameLayers::Walkable());  // top 1.5, from x 43 to 47
  mover->enableQingGong = true;
  mover->MoveTo({50, 0, 40}, 5);
  for (int i = 0; i < 100 && mover->IsMoving(); ++i) RunFrames();
  EXPECT_EQ(Heard(), "2 ");
  EXPECT_LT(Position().x, 43) << "it stays below the step";

  // Now from the top of the ledge, off its edge.
  actor->GetTransform().SetPosition({46, 1.5f, 40});
  // The transform was set directly and not through the mover, so physics has to be told before the
  // walk looks for ground.
  Physics::SyncTransforms();
  mover->MoveTo({50, 0, 40}, 5);
  // The walk leaves the ledge at x 47, well before its target at 50, and the fall begins there.
  ASSERT_TRUE(RunUntil([&] { return !mover->IsOnGround(); }));
  EXPECT_EQ(Heard(), "0 ") << "leaving the ground stops the walk";
  mover->MoveTo({40, 0, 40}, 5);
  EXPECT_FALSE(mover->IsMoving()) << "no walk while in the air";
  ASSERT_TRUE(Landed());
  EXPECT_NEAR(Position().y, 0, 0.1f) << "the fall ends on the ground below ";
  // State 4 is the landing. After it the flight is disabled and the rigidbody it added is removed.
  EXPECT_EQ(states.back(), '4') << states;
  EXPECT_FALSE(mover->QingGong().Enabled());
  EXPECT_EQ(actor->GetComponent<Rigidbody>(), nullptr) << "the body goes with the flight";
}

TEST_F(ClassicMover, AJumpOnItsCurvesLandsOnARoof) {
  Box("house", {44, 2, 40}, {4, 4, 4}, GameLayers::BigBuilding());  // roof at 4, from x 42 to 46
  auto* jump = New<ActorQingGongObject>();
  jump->enableVerticalCurve = jump->enableHorizonCurve = true;
  jump->verticalCurve.keys = {Keyframe{0, 12}, Keyframe{0.8f, 0}};
  jump->horizonCurve.keys = {Keyframe{0, 4}, Keyframe{1.2f, 4}};
  // The longer curve sets the time: the vertical one ends at 0.8, the horizontal one at 1.2.
  EXPECT_FLOAT_EQ(jump->Time(), 1.2f);
  mover->enableQingGong = true;
  mover->SetJumpHorizonSpeed(3);
  actor->GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));  // facing +x
  actor->AddComponent<Rigidbody>()->SetIsKinematic(true);            // a body kept for triggers flies as well
  mover->SimpleJump(*jump, {44, 0, 40}, false);
  // Take-off is awaited first, since Landed() would succeed at once while the actor still stands
  // on the ground.
  ASSERT_TRUE(RunUntil([&] { return !mover->IsOnGround(); }));
  ASSERT_TRUE(Landed());
  EXPECT_NEAR(Position().y, 4, 0.1f) << "on the roof";
  EXPECT_GT(Position().x, 42);
  EXPECT_LT(Position().x, 46);
  EXPECT_EQ(states.substr(0, 2), "12") << states;
  EXPECT_EQ(states.substr(states.size() - 2), "34") << "the ground is sighted once, then landed on";
}

TEST_F(ClassicMover, StoppingAFlightWithNoValidTakeOffGoesBackToWhereItBegan) {
  // With no grid no take-off point is valid: the way back is where the flight was enabled, not the world's origin.
  auto* fall = New<ActorQingGongObject>();
  mover->enableQingGong = true;
  actor->GetTransform().SetPosition({40, 30, 40});
  Physics::SyncTransforms();
  auto* animator = actor->AddComponent<Animator>();
  // Starts from the opposite mode, so that the change made by the flight shows.
  animator->cullingMode = AnimatorCullingMode::CullCompletely;
  mover->Jump(*fall);
  EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::AlwaysAnimate) << "a flier animates out of sight too";
  RunFrames(10);
  EXPECT_LT(Position().y, 29.9f) << "no curves: it falls at once";
  mover->StopQinggong();
  EXPECT_EQ(Position(), (Vector3{40, 30, 40}));
  EXPECT_EQ(states.back(), '5');
  // Stopping sets the grounded state itself: the actor is back at y 30 with nothing beneath it but
  // the distant ground.
  EXPECT_TRUE(mover->IsOnGround());
}

TEST(QingGong, SteeringIsCutToOneAndForceLandingFallsAtLeastTenASecond) {
  // An input longer than 1 is scaled down to length 1, so (3, 4) of length 5 becomes (0.6, 0.8).
  // The shorter (0.3, 0.4) keeps its length, and zero stays zero instead of being divided by its
  // length.
  struct Case {
    Vector2 input;
    Vector3 dir;
  } const cases[] = {{{3, 4}, {0.6f, 0, 0.8f}}, {{0.3f, 0.4f}, {0.3f, 0, 0.4f}}, {{0, 0}, {}}};
  EngineTest::RunFrames();
  auto* object = New<SceneObject>("flier");
  object->AddComponent<SphereCollider>();
  auto* flight = object->AddComponent<ActorQingGong>();
  for (const Case& c : cases) {
    flight->AdjustMoveMent(c.input.x, c.input.y);
    EXPECT_NEAR(Length(flight->InputDir() - c.dir), 0, 1e-5f) << c.input.x << "," << c.input.y;
  }
  EXPECT_EQ(flight->M_Rigidbody().interpolation, Rigidbody::Interpolation::Interpolate) << "it flies smoothly";
  // Sideways and rising on purpose: force-landing drops the horizontal part and replaces the climb
  // of 5 with a fall of 10.
  flight->M_Rigidbody().SetVelocity({1, 5, 0});
  flight->ForceLanding();
  EXPECT_EQ(flight->M_Rigidbody().Velocity(), (Vector3{0, -10, 0}));
  flight->AdjustMoveMent(1, 0);
  EXPECT_EQ(flight->InputDir(), (Vector3{})) << "steering is ignored while force-landing";
  Destroy(object);
}

}  // namespace
}  // namespace Quorvel
