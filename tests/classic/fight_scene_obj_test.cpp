/*
 * Runs an object's moves and turns frame by frame and checks where it ends up and what its
 * callbacks are told. They append to one string, with code 1 for an arrival and 0 for a stop, so
 * their order is checked too. A separate test covers LockRotation, which takes its yaw from
 * another transform.
 */
#include "classic/actors/fight_scene_obj.h"

#include <cmath>
#include <string>

#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class ClassicFightSceneObj : public EngineTest {
 protected:
  ClassicFightSceneObj() {
    obj = New<SceneObject>("fighter")->AddComponent<FightSceneObj>();
    obj->SetMoveCallback([this](int code) { heard += "move " + std::to_string(code) + " "; });
    obj->SetRotateCallback([this](int code) { heard += "turn " + std::to_string(code) + " "; });
    obj->SetFixY(1);
  }

  Vector3 Position() const { return obj->GetTransform().Position(); }
  std::string Heard() { return std::exchange(heard, {}); }

  FightSceneObj* obj;
  std::string heard;
};

TEST_F(ClassicFightSceneObj, MovesLastTheDistanceWithTheTargetsHeightOverTheSpeed) {
  obj->SetOffset({0, 0.5f, 0});
  EXPECT_EQ(Position(), (Vector3{0, 1, 0})) << "the offset is not added here";
  obj->SetPosition({0, 9, 0});
  EXPECT_EQ(Position(), (Vector3{0, 1.5f, 0})) << "the floor, not the height given";
  // The time counts the target's full height: sqrt(10*10 + 3*3) is about 10.44, and over speed 2
  // that gives 5.22 seconds. The object itself stays at 1.5, the floor of 1 plus the offset of
  // 0.5.
  obj->MoveTo({10, 3, 0}, 2);
  EXPECT_NEAR(obj->Motion().curveAllTime, std::sqrt(109.f) / 2, 1e-5f);
  int steps = 0;
  // The cap turns a move that never ends into a failed step count instead of a hang.
  while (obj->IsMoving() && steps < 1000) {
    RunFrames();
    ++steps;
    if (obj->IsMoving()) {
      EXPECT_NEAR(Position().y, 1.5f, 1e-6f);
    }
  }
  EXPECT_EQ(steps, 262) << "5.22 seconds of 0.02-second physics steps";
  EXPECT_EQ(Position(), (Vector3{10, 1.5f, 0}));
  EXPECT_EQ(Heard(), "move 1 ");
  obj->StopMove();
  obj->StopRotate();
  EXPECT_EQ(Heard(), "move 0 turn 0 ") << "told even when nothing was under way";
}

TEST_F(ClassicFightSceneObj, AMoveToWhereItStandsEndsAtOnceEvenAtSpeedZero) {
  obj->SetOffset({0, 0.5f, 0});
  obj->SetPosition({3, 0, 4});
  obj->MoveTo({3, 0, 4}, 0);
  EXPECT_EQ(obj->Motion().curveAllTime, 0) << "not 0/0";
  RunFrames();
  EXPECT_EQ(Position(), (Vector3{3, 1, 4})) << "the floor at the target, without the offset";
  EXPECT_EQ(Heard(), "move 1 ");

  // Over a distance a zero speed gives a move without end, whose first step stands still: that counts as arriving.
  obj->MoveTo({5, 0, 4}, 0);
  RunFrames();
  EXPECT_EQ(Position(), (Vector3{5, 1.5f, 4}));
  EXPECT_EQ(Heard(), "move 1 ");
}

TEST_F(ClassicFightSceneObj, TurnsTowardAPointLevelOrNotAtAll) {
  // The last argument picks the way of turning: true turns within the call and tells the callback
  // there, false turns over the following frames and tells it on arrival.
  obj->RotateTo({0, 5, 0}, 1, true);
  EXPECT_EQ(Heard(), "") << "straight above: nothing to turn to";
  obj->RotateTo({1, 5, 0}, 1, true);
  EXPECT_EQ(Heard(), "turn 1 ");
  EXPECT_NEAR(obj->GetTransform().EulerAngles().y, 90, 1e-3f);
  obj->RotateTo({0, 0, -1}, 5, false);
  EXPECT_TRUE(obj->GetIsRotating());
  EXPECT_TRUE(RunUntil([&] { return !obj->GetIsRotating(); }));
  EXPECT_NEAR(obj->GetTransform().EulerAngles().y, 180, 1e-3f);
  EXPECT_EQ(Heard(), "turn 1 ");
}

TEST_F(ClassicFightSceneObj, ArrivalCallbacksMayChainMovesOrEndTheObject) {
  // Both arrive in one step: the move is told first, and its callback's new move starts from where it arrived.
  obj->SetMoveCallback([this](int code) {
    heard += "move " + std::to_string(code) + " ";
    // The z check ends the chain, since the second arrival is at z 2. Two units at speed 100 take
    // 0.02 seconds, one physics step.
    if (code == 1 && Position().z == 0) obj->MoveTo({0, 0, 2}, 100);
  });
  obj->RotateTo({0, 0, 1}, 1000, false);
  obj->MoveTo({0, 0, 0}, 1);
  RunFrames();
  EXPECT_EQ(Heard(), "move 1 turn 1 ");
  EXPECT_TRUE(obj->IsMoving());
  RunFrames(2);
  EXPECT_EQ(Position(), (Vector3{0, 1, 2}));
  EXPECT_EQ(Heard(), "move 1 ");

  // The Ref turns false once its object is destroyed, which the plain pointer obj can't show.
  const Ref<FightSceneObj> self = obj;
  obj->SetMoveCallback([this](int) { DestroyImmediate(&obj->GetObject()); });
  // This slow turn is meant to be still under way when the move, with no distance to cover,
  // arrives and destroys the object. The turn's callback must then stay silent.
  obj->RotateTo({5, 0, 0}, 0.001f, false);
  obj->MoveTo({0, 0, 2}, 1);
  RunFrames();
  EXPECT_FALSE(self) << "ended by its own arrival, and nothing of it touched after";
  EXPECT_EQ(Heard(), "");
}

class ClassicLockRotation : public EngineTest {};

TEST_F(ClassicLockRotation, TakesItsYawFromTheParentsQuaternion) {
  auto* parent = New<SceneObject>("parent");
  parent->GetTransform().SetRotation(Quaternion::Euler({0, 60, 0}));
  auto* lock = New<SceneObject>("locked")->AddComponent<LockRotation>();
  lock->GetTransform().SetRotation(Quaternion::Euler({30, 10, 20}));
  RunFrames();
  EXPECT_NEAR(lock->GetTransform().EulerAngles().x, 30, 1e-3f) << "without a parent it stays";
  lock->SetParentTransform(&parent->GetTransform());
  lock->SetOffY(90);
  RunFrames();
  const Vector3 euler = lock->GetTransform().EulerAngles();
  // For a yaw of 60 degrees the quaternion's y is sin(30 degrees) = 0.5, so the result is 90 - 0.5
  // = 89.5, not 30. The pitch of 30 and roll of 20 set earlier are replaced by 0.
  EXPECT_NEAR(euler.y, 90 - std::sin(30 * 0.017453292f), 1e-3f) << "offY less the quaternion's y, as degrees";
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
}

}  // namespace
}  // namespace Quorvel
