/*
 * Checks a rig that orbits a focus point. Swipes, pinches, glides and the automatic turn change
 * the goals `angle` and `distance`; Follow eases `oldRotation` and `oldDistance` towards them and
 * places the rig. All of this state lives in public fields and carries over from call to call, so
 * the tests set the fields directly and put them back before a new case.
 */
#include "foundation/cameras/orbit_follow.h"

#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

constexpr int kGround = 9;

/// The classic defaults, a target at the origin and a rig placed on it.
class OrbitFollowTest : public EngineTest {
 protected:
  OrbitFollowTest() {
    orbit.allowRotation = orbit.allowXRotation = orbit.allowYRotation = orbit.allowZoom = true;
    orbit.originAngle = {45, 10};
    orbit.rotationSensitivity = {5, 5};
    orbit.minPitchAngle = 15;
    orbit.maxPitchAngle = 55;
    orbit.rotationSmoothing = 20;
    orbit.zoomSmoothing = 10;
    orbit.minDistance = 1;
    orbit.maxDistance = 13;
    orbit.autoRotationSpeedX = 50;
    // Comes last, because it places the rig by the values set above, with nothing left to ease.
    orbit.Place(rig, {});
  }

  static void Hill(float top) {
    auto* object = New<SceneObject>("hill");
    object->SetLayer(kGround);
    object->GetTransform().SetPosition({0, top - 0.5f, 0});
    // The box is 1 high and centred half a unit below `top`: for 6 it reaches from 5 to 6.
    object->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    // Brings the new box into the physics scene now, so that a cast in the same frame can hit it.
    Physics::SyncTransforms();
  }

  /// The angle from the eased rotation to the goal, in degrees.
  float RotationLeft() const {
    // Compares only the directions in which the two rotations look, so roll does not count.
    return Angle(orbit.oldRotation * Vector3{0, 0, 1},
                 Quaternion::Euler(orbit.angle.x, orbit.angle.y, 0) * Vector3{0, 0, 1});
  }

  OrbitFollow orbit;
  Transform& rig = New<SceneObject>("rig")->GetTransform();
};

TEST_F(OrbitFollowTest, EasesTowardsItsGoalsAtEveryFrameRateWithoutOvershoot) {
  for (const float hertz : {10.f, 24.f, 30.f, 60.f, 144.f, 240.f}) {
    for (const float zoomSmoothing : {10.f, 50.f}) {  // 50 at 10 Hz: a step of 2.5 times the way, unless capped
      orbit.zoomSmoothing = zoomSmoothing;
      orbit.distance = 12;
      // Starts each combination from rest at distance 12; otherwise it would begin where the last
      // one ended.
      orbit.Place(rig, {});
      orbit.SetDistance(4);
      orbit.Swipe(-300, 0);  // 150 degrees of yaw to turn
      float lastLeft = RotationLeft();
      float lastDistance = orbit.oldDistance;
      for (float time = 0; time < 3; time += 1 / hertz) {
        orbit.Follow(rig, {}, 0, 1 / hertz);
        const float left = RotationLeft();
        EXPECT_LE(left, lastLeft + 1e-3f) << hertz << " Hz: the turn went past its goal or back";
        EXPECT_GE(orbit.oldDistance, 4 - 1e-4f) << hertz << " Hz, zoom smoothing " << zoomSmoothing;
        EXPECT_LE(orbit.oldDistance, lastDistance + 1e-4f) << hertz << " Hz, zoom smoothing " << zoomSmoothing;
        lastLeft = left;
        lastDistance = orbit.oldDistance;
      }
      EXPECT_NEAR(orbit.oldDistance, 4, 0.01f) << hertz << " Hz";
      EXPECT_LT(RotationLeft(), 0.5f) << hertz << " Hz";
      EXPECT_NEAR(Distance(rig.Position(), Vector3{}), 4, 0.01f) << hertz << " Hz";
    }
  }
}

TEST_F(OrbitFollowTest, KeepsAboveTheGroundUnderTheRig) {
  Hill(6);
  orbit.angle.x = 15;  // low, so that the rig would sink into the hill
  // Takes the low pitch over at once. Eased down from 45 degrees at distance 12, the rig would
  // start about 8.5 high, clear of the hill, and the lift would not be tested.
  orbit.SyncRotation();
  orbit.Follow(rig, {}, Physics::LayerBit(kGround), 0.02f);
  EXPECT_NEAR(rig.Position().y, 7.5f, 0.01f) << "1.5 above the ground under it";
  EXPECT_TRUE(Near(rig.Forward(), Normalized(-rig.Position()))) << "and still looks at the focus";
  // A mask of 0 can hit nothing, so the unchanged height must come from the remembered cast.
  orbit.Follow(rig, {}, 0, 0.02f);
  EXPECT_NEAR(rig.Position().y, 7.5f, 0.01f) << "the same place reuses the last cast, whatever the mask";
}

TEST_F(OrbitFollowTest, SwipesTurnPinchesZoomAndTheLowestPitchZoomsFirst) {
  // A pinch zooms in by 0.03 a unit: 12 - 10 * 0.03 = 11.7.
  orbit.Pinch(10);
  EXPECT_FLOAT_EQ(orbit.distance, 11.7f);
  orbit.Swipe(0, -300);
  EXPECT_FLOAT_EQ(orbit.angle.x, 55) << "the pitch stops at its limit";
  orbit.angle.x = 15;
  orbit.Swipe(0, 10);
  EXPECT_FLOAT_EQ(orbit.distance, 11.1f) << "at the lowest pitch an upward drag zooms in by 0.06 a unit";
  EXPECT_FLOAT_EQ(orbit.angle.x, 15);
  // With rotation off, a swipe changes neither the yaw nor, at the lowest pitch, the distance.
  orbit.allowRotation = false;
  orbit.Swipe(10, 10);
  EXPECT_FLOAT_EQ(orbit.distance, 11.1f);
  EXPECT_FLOAT_EQ(orbit.angle.y, 10);
}

TEST_F(OrbitFollowTest, ADistanceCallbackThatSetsTheDistanceIsHeardOnceAndClamped) {
  int heard = 0;
  // The pinch assigns the distance twice, the second time within maxDistance. The callback runs
  // after each and sets 100 again, so 100 stays although the maximum is 13. Its own assignment
  // does not call it again, which would never end.
  orbit.onDistanceChange = [&] {
    ++heard;
    orbit.SetDistance(100);
  };
  orbit.Pinch(10);
  EXPECT_EQ(heard, 2) << "once for each assignment of the pinch, not once more for its own";
  EXPECT_FLOAT_EQ(orbit.distance, 100) << "the callback's own assignment stands; the clamp came before it";
  // Clears the very function it is called through, so the call must not depend on that field while
  // it runs.
  orbit.onDistanceChange = [&] { orbit.onDistanceChange = nullptr; };
  orbit.SetDistance(5);  // drops itself while it runs
  EXPECT_FLOAT_EQ(orbit.distance, 5);
}

TEST_F(OrbitFollowTest, TurnsItselfBehindATargetThatWalksAcross) {
  orbit.autoRotation = true;
  const Vector3 target{}, acrossToTheRight{1, 0, 0};
  // Fifty frames of 0.02 s make one second. The rig stands behind the target on the z axis, so
  // walking along x is fully across.
  for (int frame = 0; frame < 50; ++frame) orbit.AutoRotate(target, acrossToTheRight, {0, 5, -10}, 0.02f);
  EXPECT_NEAR(orbit.angle.y, 10 + 25, 0.01f) << "25 degrees a second at the defaults";
  orbit.angle.y = 10;
  orbit.AutoRotate(target, {0, 0, 1}, {0, 5, -10}, 1);
  EXPECT_FLOAT_EQ(orbit.angle.y, 10) << "walking straight away needs no turn";
  orbit.autoRotation = false;
  orbit.AutoRotate(target, acrossToTheRight, {0, 5, -10}, 1);
  EXPECT_FLOAT_EQ(orbit.angle.y, 10);
  // Switching the automatic turn off also forgets the side last turned to.
  EXPECT_EQ(orbit.lastNor, 0);
}

TEST_F(OrbitFollowTest, ASmallReversalWaitsBeforeTheTurnFlips) {
  orbit.autoRotation = true;
  orbit.AutoRotate({}, {1, 0, 0}, {0, 5, -10}, 0.1f);
  ASSERT_EQ(orbit.lastNor, 1);
  const float yaw = orbit.angle.y;
  // Fourteen steps of 0.1 s stay under the wait of 1.5 s; the next call reaches it, flips
  // `lastNor` and turns within the same call.
  for (int frame = 0; frame < 14; ++frame) orbit.AutoRotate({}, Normalized(Vector3{-1, 0, 0.2f}), {0, 5, -10}, 0.1f);
  EXPECT_FLOAT_EQ(orbit.angle.y, yaw) << "1.4 s of a side change smaller than 5 turns nothing";
  orbit.AutoRotate({}, Normalized(Vector3{-1, 0, 0.2f}), {0, 5, -10}, 0.1f);
  EXPECT_EQ(orbit.lastNor, -1) << "at 1.5 s it turns the other way";
  EXPECT_LT(orbit.angle.y, yaw);
}

TEST_F(OrbitFollowTest, TheYawWindowWrapsAndSnapsToTheNearerBound) {
  struct Case {
    float min, max, yaw, expected;
  };
  // A minimum above the maximum makes a window through 0: 300..60 allows 300 to 360 and 0 to 60.
  // Yaw 100 is 40 from 60 and 160 from 300, so it goes to 60; yaw 200 is 140 and 100 away, so it
  // goes to 300. A yaw of -10 is first taken as 350.
  for (const auto& [min, max, yaw, expected] :
       {Case{300, 60, 350, 350}, Case{300, 60, 30, 30}, Case{300, 60, 100, 60}, Case{300, 60, 200, 300},
        Case{300, 60, -10, 350}, Case{10, 90, 5, 10}, Case{10, 90, 100, 90}, Case{-20, 0, 400, 40}}) {
    orbit.SetLimitRotationY(true, min, max);
    orbit.angle.y = yaw;
    // Called only because it applies the window; a time of 0 keeps easing out of the result.
    orbit.EasedPosition({}, 0);
    EXPECT_FLOAT_EQ(orbit.angle.y, expected) << "window " << min << ".." << max << ", yaw " << yaw;
  }
}

TEST_F(OrbitFollowTest, ScriptedGlidesReachTheirGoalOrStopShortOfIt) {
  struct Case {
    OrbitFollow::GlideStyle style;
    float endPitch;
  };
  // Ten degrees at 0.2 a step take 50 calls in both styles. ReachGoal moves on the last call and
  // ends at 40; StopShort ends the glide on that call without moving, so it stays at 39.8.
  for (const auto& [style, endPitch] :
       {Case{OrbitFollow::GlideStyle::ReachGoal, 40}, Case{OrbitFollow::GlideStyle::StopShort, 39.8f}}) {
    orbit.angle.x = 30;
    orbit.NeedSwipeRotX = 40;
    orbit.NeedSwipeX = true;
    int frames = 0;
    // The limit turns a glide that never ends into a failed check instead of a hang.
    while (orbit.NeedSwipeX && frames < 1000) {
      orbit.Glide(0.04f, style);  // 0.2 degrees a step
      ++frames;
    }
    EXPECT_NEAR(orbit.angle.x, endPitch, 1e-3f);
    EXPECT_EQ(frames, 50);
  }
  orbit.angle.y = 350;
  orbit.NeedSwipeRotY = 10;
  orbit.NeedSwipeY = true;
  orbit.Glide(0.2f, OrbitFollow::GlideStyle::StopShort);
  EXPECT_NEAR(orbit.angle.y, 351, 1e-3f) << "the classic yaw goes up through 360, the short way";
  // Starts at 1 for the call above. From 350 to 10 are 20 steps of one degree; 19 of them move and
  // the last only ends the glide, hence 9.
  int frames = 1;
  while (orbit.NeedSwipeY && frames < 100) {
    orbit.Glide(0.2f, OrbitFollow::GlideStyle::StopShort);
    ++frames;
  }
  EXPECT_EQ(frames, 20) << "a step that lands on 360 goes on from there";
  EXPECT_NEAR(orbit.angle.y, 9, 1e-3f);
}

TEST_F(OrbitFollowTest, ResetForgetsTheGlidesToo) {
  // The glide fields are moved off their defaults first, so that values left untouched by the
  // reset would show.
  orbit.NeedSwipeDis = true;
  orbit.NeedSwipeDisValue = 3;
  orbit.SwipeSpeedDis = 99;
  orbit.ResetOrbit();
  EXPECT_FALSE(orbit.NeedSwipeDis);
  EXPECT_EQ(orbit.NeedSwipeDisValue, 0);
  EXPECT_EQ(orbit.SwipeSpeedDis, 10);
  EXPECT_EQ(orbit.distance, 12);
}

}  // namespace
}  // namespace Quorvel
