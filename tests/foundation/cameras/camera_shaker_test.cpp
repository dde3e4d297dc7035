/*
 * Checks how long camera shakes last, how several are combined, and how they end or are cancelled.
 * The shaker works through the camera's worldToCameraOverride, which is set while a shake runs and
 * must be empty afterwards, or the view would stay frozen. The fixture works the shake back out of
 * that matrix, and the tests follow it frame by frame at 0.02 seconds a frame.
 */
#include "foundation/cameras/camera_shaker.h"

#include "platform/graphics/scene/camera.h"
#include "platform/math/matrix.h"
#include "platform/math/random.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

/// One camera turned a quarter round, so that its own rotation and no rotation at all are far apart.
class CameraShakerTest : public EngineTest {
 protected:
  CameraShakerTest() {
    auto* object = New<SceneObject>("eye");
    object->GetTransform().SetPosition({3, 2, 1});
    object->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    camera = object->AddComponent<Camera>();
    shaker = std::make_unique<CameraShaker>();
    shaker->cameras.emplace_back(camera);
  }

  /// The offset and turn that the override puts before the camera's own view, or none.
  bool Shaken(Vector3& offset, Quaternion& rotation) const {
    if (!camera->worldToCameraOverride) return false;
    const Transform& t = camera->GetTransform();
    // The camera's own placement cancels its view, which leaves the shake and the mirrored z axis
    // that a view matrix has.
    const Matrix4x4 m = *camera->worldToCameraOverride * Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
    offset = m.Position();
    // The second mirroring undoes the first, since a mirrored matrix is no pure rotation. The
    // offset above needs no such step, as scaling on this side leaves the translation alone.
    rotation = (m * Matrix4x4::Scale({1, 1, -1})).Rotation();
    return true;
  }

  /// The offsets of `frames` frames of the shakes that `start` begins.
  std::vector<Vector3> Offsets(const std::function<void()>& start, int frames) {
    // The same seed before each run gives the same random draws, so two runs can be compared frame
    // by frame.
    Random::Seed(7);
    start();
    std::vector<Vector3> offsets;
    for (int frame = 0; frame < frames; ++frame) {
      Vector3 offset;
      Quaternion rotation;
      // Recorded before the frame runs, so entry 0 is the state right after the start. A frame
      // without an override counts as no offset.
      offsets.push_back(Shaken(offset, rotation) ? offset : Vector3{});
      RunFrames();
    }
    // Leaves nothing running that would mix into the next run on the same shaker.
    shaker->CancelShake();
    return offsets;
  }

  // At a speed of 2 pi one shake takes a second, so these three take 3 seconds, or 150 frames.
  // With no rotation amount they only move the view.
  static constexpr ShakeSettings kMove{.numberOfShakes = 3,
                                       .shakeAmount = {1, 2, 3},
                                       .rotationAmount = {},
                                       .distance = 1,
                                       .speed = 2 * Math::kPi,
                                       .decay = 0.5f,
                                       .multiplyByTimeScale = false};

  Camera* camera = nullptr;
  std::unique_ptr<CameraShaker> shaker;
};

// The length is 2 pi * shakes / speed seconds, rounded to whole milliseconds and turned back into
// a speed. In the fourth case a period of 0.0126 s is raised to 1/30 s; two of them make 0.067 s,
// which is raised to 0.1 s.
TEST(ShakeSettings, LastWholeMillisecondsRoundedHalfToEven) {
  struct Case {
    const char* why;
    float speed;
    int shakes;
    float expected;
  };
  for (const auto& [why, speed, shakes, expected] : {
           Case{"the defaults: 251.327 ms becomes 251", 50, 2, 2 * Math::kPi * 2 / 0.251f},
           Case{"a period of one second", 2 * Math::kPi, 3, 2 * Math::kPi},
           Case{"312.5 ms goes down to the even 312", 2 * Math::kPi * 16, 5, 2 * Math::kPi * 5 / 0.312f},
           Case{"no period shorter than 1/30 s, no shake shorter than 0.1 s", 500, 2, 2 * Math::kPi * 2 / 0.1f},
           Case{"a speed of 0 is endless, and gives the slowest speed", 0, 2, 0.1f},
       }) {
    EXPECT_NEAR((ShakeSettings{.numberOfShakes = shakes, .speed = speed}).NormalizedSpeed(), expected, 1e-3f) << why;
  }
}

TEST_F(CameraShakerTest, ShakesOnOneCameraAreAveraged) {
  const auto alone = Offsets([&] { shaker->Shake(kMove); }, 20);
  ShakeSettings still = kMove;
  still.shakeAmount = {};  // a shake that offsets nothing halves the other's offset
  const auto both = Offsets(
      [&] {
        // Started first, right after the seed, just as in the run alone, so that it draws the same
        // numbers.
        shaker->Shake(kMove);
        shaker->Shake(still);
      },
      20);
  // Without a real offset the comparison below would hold for zeros as well.
  ASSERT_GT(Length(alone[5]), 0.1f);
  for (size_t frame = 0; frame < alone.size(); ++frame) {
    EXPECT_TRUE(Near(both[frame], alone[frame] / 2)) << "frame " << frame;
  }
}

TEST_F(CameraShakerTest, TheViewComesBackOnlyWhenTheLastShakeEnds) {
  int ends = 0;
  ShakeSettings shorter = kMove;
  shorter.numberOfShakes = 1;
  shaker->Shake(kMove, [&] { ++ends; });
  shaker->Shake(shorter, [&] { ++ends; });
  RunFrames(60);  // 1.2 s: the shorter one is over
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(camera->worldToCameraOverride.has_value());
  EXPECT_TRUE(shaker->IsShaking());
  // Together 210 frames, or 4.2 seconds, which is past the 3 seconds of the longer shake.
  RunFrames(150);
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(camera->worldToCameraOverride.has_value());
  EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(CameraShakerTest, EasingBackTurnsTowardsNoTurnAtAll) {
  ShakeSettings turning = kMove;
  turning.rotationAmount = {4, 4, 4};
  shaker->Shake(turning);
  RunFrames(10);
  Vector3 offset;
  Quaternion rotation;
  ASSERT_TRUE(Shaken(offset, rotation));
  // The first pass of the loop measures this same frame again, so a small margin keeps rounding
  // from failing it.
  float lastAngle = Angle(rotation * Vector3{0, 0, 1}, {0, 0, 1}) + 1e-3f;
  float lastOffset = Length(offset) + 1e-5f;
  // Easing back takes 25 frames. The loop runs 24, during which the override must still be there,
  // and the two frames after it go past the end.
  shaker->CancelShake(0.5f);
  EXPECT_TRUE(shaker->IsCancelling());
  for (int frame = 0; frame < 24; ++frame) {
    ASSERT_TRUE(Shaken(offset, rotation)) << frame;
    // Measured against straight ahead. Easing towards the camera's own quarter turn instead would
    // make this angle grow.
    const float angle = Angle(rotation * Vector3{0, 0, 1}, {0, 0, 1});
    EXPECT_LE(angle, lastAngle) << "frame " << frame << ": the view swung away";
    EXPECT_LE(Length(offset), lastOffset) << "frame " << frame;
    lastAngle = angle;
    lastOffset = Length(offset);
    RunFrames();
  }
  RunFrames(2);
  EXPECT_FALSE(camera->worldToCameraOverride.has_value());
  EXPECT_FALSE(shaker->IsShaking() || shaker->IsCancelling());
}

TEST_F(CameraShakerTest, CancellingAtOnceOrGoingAwayLeavesNoFrozenView) {
  int ends = 0;
  shaker->Shake(kMove, [&] { ++ends; });
  RunFrames(3);
  shaker->CancelShake();
  EXPECT_FALSE(camera->worldToCameraOverride.has_value());
  shaker->CancelShake();  // not shaking: nothing
  shaker->Shake(kMove, [&] { ++ends; });
  RunFrames(3);
  // An ease-back of zero length is checked after a frame, while the plain cancel above must clear
  // the view at once.
  shaker->CancelShake(0);
  RunFrames();
  EXPECT_FALSE(camera->worldToCameraOverride.has_value()) << "an ease-back of no time";
  shaker->Shake(kMove, [&] { ++ends; });
  RunFrames(3);
  shaker.reset();
  EXPECT_FALSE(camera->worldToCameraOverride.has_value());
  // Frames run on after the shaker is gone, so that a callback left behind would still be counted.
  RunFrames(3);
  EXPECT_EQ(ends, 0) << "a stopped shake calls back nobody";
}

TEST_F(CameraShakerTest, ACallbackMayDestroyTheShaker) {
  ShakeSettings once = kMove;
  once.numberOfShakes = 1;
  // The callback runs while the shaker is still ending its shake, so the shaker must not touch its
  // own members after calling it.
  shaker->events.allCompleted = [&] { shaker.reset(); };
  shaker->Shake(once, [] {});
  RunFrames(80);
  EXPECT_EQ(shaker, nullptr);
  EXPECT_FALSE(camera->worldToCameraOverride.has_value());
}

}  // namespace
}  // namespace Quorvel
