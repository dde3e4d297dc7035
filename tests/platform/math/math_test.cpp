/*
 * Checks the math types against values worked out by hand, with Close comparing vectors by the
 * distance between them. Where no simple value exists, one way of computing is held against
 * another: a matrix against its rotation and scale applied in turn, the pieces of a curve against
 * Evaluate, its extremes against dense samples. The random numbers are the one part with state
 * that carries over between calls, and are seeded first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/math/bounds.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"
#include "platform/math/random.h"
#include "platform/particles/min_max.h"

namespace Engine {
namespace {

// One tolerance covers the whole distance, not each component. A distance that is not a number
// fails the comparison and so the test, and the message shows the vector that came out.
testing::AssertionResult Close(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Scalar, RoundsHalfToEvenAndCastsWithoutOverflow) {
  constexpr int kMost = std::numeric_limits<int>::max();
  // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. Values beyond the range of int
  // stop at its ends, and not-a-number gives 0. The least int is written as -kMost - 1, since
  // negating it as a positive number would overflow.
  for (const auto& [value, rounded] : {std::pair{0.5f, 0},
                                       {1.5f, 2},
                                       {2.5f, 2},
                                       {-2.5f, -2},
                                       {3e9f, kMost},
                                       {-Math::kInfinity, -kMost - 1},
                                       {std::nanf(""), 0}}) {
    EXPECT_EQ(Math::RoundToInt(value), rounded) << value;
  }
  // 1e19 lies above the largest 64-bit value of about 9.22e18.
  EXPECT_EQ(Math::ToInt<int64_t>(1e19), std::numeric_limits<int64_t>::max());
}

TEST(Scalar, SmoothDampArrivesWithoutOvershoot) {
  // A speed of 50 over a step of 0.02 covers the whole way to 1 in the first frame, so the value
  // would run past the target if nothing held it back.
  float value = 0, velocity = 50;
  for (int frame = 0; frame < 200; ++frame) {
    value = Math::SmoothDamp(value, 1, velocity, 0.3f, Math::kInfinity, 0.02f);
    ASSERT_LE(value, 1);
  }
  EXPECT_NEAR(value, 1, 1e-3f);
}

TEST(Rotation, IsLeftHandedAndTurnsAboutZThenXThenY) {
  EXPECT_TRUE(Close(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
  EXPECT_TRUE(Close(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));
  EXPECT_TRUE(Close(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
  // The order shows here: the turn about z takes right to up, the one about x takes up to forward,
  // and the one about y takes forward to right. In the reverse order the result would be left.
  EXPECT_TRUE(Close(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right()));
}

TEST(Rotation, GivesItsEulerAnglesBack) {
  // Angles come back between 0 and 360, so -10 returns as 350. Looking straight down or up, y and
  // z turn about one axis and only their combination is known: it goes to y, as 50 - 20 = 30 at 90
  // degrees and 50 + 20 = 70 at -90.
  for (const auto& [in, out] : {std::pair<Vector3, Vector3>{{10, 20, 30}, {10, 20, 30}},
                                {{-10, 200, -30}, {350, 200, 330}},
                                {{0, 45, 0}, {0, 45, 0}},
                                {{90, 50, 20}, {90, 30, 0}},
                                {{-90, 50, 20}, {270, 70, 0}}}) {
    EXPECT_TRUE(Close(Quaternion::Euler(in).EulerAngles(), out, 0.01f)) << in.x;
  }
}

TEST(Rotation, FacesAnyDirectionAndSurvivesDegenerateOnes) {
  // Up and down are parallel to the usual up vector, which leaves LookRotation without a side.
  // Back is opposite to forward, which leaves FromToRotation without a single axis.
  for (const Vector3 direction : {Vector3{1, 2, 3}, Vector3::Back(), Vector3::Up(), Vector3::Down()}) {
    EXPECT_TRUE(Close(Quaternion::LookRotation(direction) * Vector3::Forward(), Normalized(direction)));
    EXPECT_TRUE(
        Close(Quaternion::FromToRotation(Vector3::Forward(), direction) * Vector3::Forward(), Normalized(direction)));
  }
  // The right vector stays level, so looking along a slope adds no roll.
  EXPECT_NEAR((Quaternion::LookRotation({1, 2, 3}) * Vector3::Right()).y, 0, 1e-5f);
  EXPECT_EQ(Quaternion::LookRotation({}), Quaternion{});
}

TEST(Rotation, SlerpTakesTheShortWay) {
  // From 350 to 30 the short way is 40 degrees through 0, with its middle at 10; the long way
  // would give 190.
  EXPECT_TRUE(
      Near(Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 30, 0), 0.5f), Quaternion::Euler(0, 10, 0)));
  // Length and direction are blended apart: lengths 1 and 3 give 2, and at 45 degrees each
  // component is 2 * 0.70711.
  EXPECT_TRUE(Close(Slerp(Vector3{1, 0, 0}, Vector3{0, 3, 0}, 0.5f), {1.41421f, 1.41421f, 0}));
  // Between opposite directions many paths are equally short, so only the length is checked.
  EXPECT_NEAR(Length(Slerp(Vector3::Up(), Vector3::Down(), 0.5f)), 1, 1e-5f);
}

TEST(Matrix, ComposesAndComesApart) {
  const Quaternion rotation = Quaternion::Euler(20, 70, 40);
  // The negative scale on x makes this a mirroring matrix, and taking it apart must return the
  // sign to x and still find the same rotation.
  const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, rotation, {-2, 3, 4});
  const Vector3 moved = Vector3{1, 2, 3} + rotation * Vector3{-2, 3, 4};
  EXPECT_TRUE(Close(matrix.MultiplyPoint(Vector3::One()), moved));
  EXPECT_TRUE(Close(Inverse(matrix).MultiplyPoint(moved), Vector3::One()));
  EXPECT_TRUE(Close(matrix.LossyScale(), {-2, 3, 4}));
  EXPECT_TRUE(Near(matrix.Rotation(), rotation));
  // A scale of 0 flattens space and cannot be undone; the answer to that is the zero matrix.
  EXPECT_EQ(Inverse(Matrix4x4::Scale({1, 0, 1})), Matrix4x4::Zero());
}

TEST(Matrix, ProjectsWhatTheFrustumHolds) {
  const Matrix4x4 projection = Matrix4x4::Perspective(90, 2, 1, 100);
  const Matrix4x4 toClip = projection * Matrix4x4::View({0, 0, -1}, {});
  // The point is 1 in front of the camera at z = -1, on the near plane. With a view of 90 degrees
  // the half height there is 1 and the half width 2, so it is the upper right corner, with depth
  // -1.
  EXPECT_TRUE(Close(toClip.MultiplyPoint({2, 1, 0}), {1, 1, -1}));

  const Frustum frustum = Frustum::FromMatrix(toClip);
  // One point beyond each plane: left, right, bottom, top, near, far. At z = 9 the depth is 10 and
  // the half sizes are 20 and 10, so 30 and 15 lie outside. The near plane is at z = 0 and the far
  // one at 99. A box of extents 0.1 stays out, one of 12 reaches in.
  const Vector3 beyondPlane[] = {{-30, 0, 9}, {30, 0, 9}, {0, -15, 9}, {0, 15, 9}, {0, 0, -0.5f}, {0, 0, 101}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_LT(frustum.planes[i].DistanceTo(beyondPlane[i]), 0) << i;
    EXPECT_FALSE(frustum.Intersects({beyondPlane[i], {0.1f, 0.1f, 0.1f}})) << i;
    EXPECT_TRUE(frustum.Intersects({beyondPlane[i], {12, 12, 12}})) << i;
  }

  // For the point (0, -5) in y and z the plane gives -0.8 * -5 - 4 = 0, so it lies on the plane,
  // which now takes the near plane's depth of -1.
  const Matrix4x4 oblique = Matrix4x4::Oblique(projection, {0, 0.6f, -0.8f, -4});
  EXPECT_NEAR(oblique.MultiplyPoint({1, 0, -5}).z, -1, 1e-4f) << "a point on the clip plane";
}

TEST(Bounds, MeetsRaysAndFollowsMatrices) {
  // A centre and half sizes: the near face is at 5 - 1 = 4, and a ray at x = 2 passes beside the
  // box.
  const Bounds box{{0, 0, 5}, {1, 2, 1}};
  EXPECT_EQ(box.Raycast({{}, Vector3::Forward()}), 4);
  EXPECT_EQ(box.Raycast({{}, Vector3::Back()}), std::nullopt);
  EXPECT_EQ(box.Raycast({{2, 0, 0}, Vector3::Forward()}), std::nullopt);
  EXPECT_TRUE(Close(box.Transformed(Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90))).extents, {2, 1, 1}));
  EXPECT_EQ(Plane::Through({0, 1, 0}, Vector3::Up()).Raycast({{0, 4, 0}, Vector3::Down()}), 3);
}

TEST(Curve, InterpolatesStepsWrapsAndWeighs) {
  AnimationCurve curve = AnimationCurve::EaseInOut(1, 0, 3, 8);
  // A quarter of the way along, the ease is 3/16 - 2/64 = 0.15625, and 8 times that is 1.25.
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1.25f);
  EXPECT_FLOAT_EQ(curve.Evaluate(9), 8);
  curve.preWrapMode = WrapMode::PingPong;
  curve.postWrapMode = WrapMode::Loop;
  // PingPong mirrors 0.5 about the first key at 1, and Loop carries 3.5 back by the length of 2;
  // both arrive at 1.5.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.25f);
  EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 1.25f);

  curve.keys[0].weightedMode = WeightedMode::Out;
  curve.keys[0].outWeight = 1;
  // The first handle now reaches over the full width, the second over its usual third. Half way
  // along the curve the time share is 0.375 + 0.25 + 0.125 = 0.75, which is time 2.5, and the
  // value there is half of 8.
  EXPECT_NEAR(curve.Evaluate(2.5f), 4, 1e-4f);
  // An infinite slope makes a step: the left key's value holds right up to the next key.
  curve.keys[0].outTangent = Math::kInfinity;
  EXPECT_EQ(curve.Evaluate(2.9f), 0);
  EXPECT_EQ(AnimationCurve{}.Evaluate(1), 0);
}

// The polynomial pieces stand in for Evaluate wherever players sample: forwards, backwards, by jumps, at the keys.
TEST(Curve, ItsPiecesGiveWhatItGivesWhereverTimeJumps) {
  AnimationCurve wave;
  for (int key = 0; key < 8; ++key) {
    const float time = static_cast<float>(key) / 7;
    // The slope into a key differs from the slope out of it, so a piece that took the wrong one
    // would show.
    wave.keys.push_back({time, std::sin(time * 6.28f), std::cos(time * 6.28f) * 6.28f, -3.f * static_cast<float>(key)});
  }
  AnimationCurve stepped = wave;
  stepped.keys[2].outTangent = Math::kInfinity;
  stepped.keys[4].time = stepped.keys[5].time;  // Two keys at one time.
  stepped.keys[6].weightedMode = WeightedMode::Both;
  stepped.keys[6].inWeight = 0.9f;
  stepped.postWrapMode = WrapMode::Loop;
  const AnimationCurve single{{{0.5f, 3}}};
  for (const auto& [why, curve] :
       {std::pair("smooth", wave), std::pair("stepped, doubled, weighted", stepped), std::pair("one key", single)}) {
    const CurvePieces pieces(curve);
    // One cursor serves the whole row of times, so each sample begins where the one before it left
    // off, even when the time then goes back or jumps.
    uint32_t cursor = 0;
    // Among these are times of keys, such as 1/7 and 5/7, and two outside the curve, where the
    // wrap mode decides.
    for (const float time :
         {0.f, 0.01f, 0.5f, 0.51f, 0.2f, 1.f / 7, 4.f / 7, 5.f / 7, 0.999f, 1.f, 1.3f, -0.2f, 0.3f}) {
      EXPECT_NEAR(pieces.Evaluate(curve, time, cursor), curve.Evaluate(time), 1e-5f) << why << " at " << time;
    }
  }
}

TEST(Curve, ItsExtremesAreEachPiecesOwnNotSamples) {
  // 0 at both keys, and at every thirty-second of the time between: only the slopes say that it rises between them.
  const AnimationCurve spike{{{0, 0, 0, 1e6f}, {1.f / 32, 0, -1e6f, 0}}};
  // With slopes of 1e6 up and down over a width of 1/32, the top is a quarter of slope times
  // width: 1e6 / 128 = 7812.5.
  const float peak = 0.75f * 1e6f / 96;
  EXPECT_NEAR(spike.Extremes().second, peak, peak * 1e-5f);
  EXPECT_NEAR(spike.Evaluate(1.f / 64), peak, peak * 1e-5f) << "where it is";
  EXPECT_NEAR(MinMaxCurve::Over(spike, 2).Largest(), 2 * peak, peak * 1e-4f);
  EXPECT_NEAR(MinMaxCurve::Over(spike, -1).Largest(), 0, 1e-3f) << "a negative multiplier turns the least over";

  // Against dense samples: never below what they find, and no further above than their spacing lets a peak hide.
  AnimationCurve wave;
  for (int key = 0; key < 6; ++key) {
    const float time = static_cast<float>(key) / 5;
    wave.keys.push_back({time, std::sin(time * 6.28f), std::cos(time * 6.28f) * 9, -2.f * static_cast<float>(key)});
  }
  wave.keys[2].weightedMode = WeightedMode::Both;
  wave.keys[2].inWeight = 0.9f;
  wave.keys[3].outTangent = Math::kInfinity;
  float least = Math::kInfinity, most = -Math::kInfinity;
  for (int i = 0; i <= 20'000; ++i) {
    const float value = wave.Evaluate(static_cast<float>(i) / 20'000);
    least = std::min(least, value);
    most = std::max(most, value);
  }
  const auto [low, high] = wave.Extremes();
  EXPECT_NEAR(high, most, 1e-3f);
  EXPECT_NEAR(low, least, 1e-3f);
  EXPECT_GE(high, most - 1e-5f);
  // A slope that is not a number must come through in the result; plain comparisons would silently
  // drop it.
  EXPECT_TRUE(
      std::isnan(AnimationCurve{{{0, 0, 0, std::numeric_limits<float>::quiet_NaN()}, {1, 1}}}.Extremes().second));
  EXPECT_EQ(AnimationCurve{}.Extremes(), std::pair(0.f, 0.f));
}

TEST(Colors, BlendAndParse) {
  Gradient gradient;
  // The colour keys are given out of order and have to be sorted. Before the first of them, at
  // 0.5, its red holds, while the alpha follows the time.
  gradient.SetKeys({{Color::Blue(), 1}, {Color::Red(), 0.5f}}, {{0, 0}, {1, 1}});
  EXPECT_EQ(gradient.Evaluate(0.25f), (Color{1, 0, 0, 0.25f}));
  EXPECT_EQ(gradient.Evaluate(0.75f), (Color{0.5f, 0, 0.5f, 0.75f}));
  gradient.mode = GradientMode::Fixed;
  // In fixed mode a time between two keys takes the colour of the later one.
  EXPECT_EQ(gradient.Evaluate(0.6f), Color::Blue());

  // Components are clamped to 0 and 1 first, and 0.5 * 255 = 127.5 rounds up to 128.
  EXPECT_EQ(ToColor32({2, -1, 0.5f, 1}), (Color32{255, 0, 128, 255}));
  // Each digit of the short form is doubled, and a missing alpha means opaque.
  EXPECT_EQ(ParseHexColor("#f80"), (Color32{255, 0x88, 0, 255}));
  EXPECT_EQ(ParseHexColor("#01020304"), (Color32{1, 2, 3, 4}));
  // The last one has the right number of characters, but a number parser that accepts signs would
  // read it as three values.
  for (const char* text : {"", "#", "#12345", "#12345g", "123456", "#-1-1-1"})
    EXPECT_FALSE(ParseHexColor(text)) << text;
}

TEST(Random, StaysInRange) {
  Random::Seed(1);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    drawn.insert(Random::Range(-1, 2));
    ASSERT_LE(Length(Random::InsideUnitSphere()), 1);
  }
  // The upper bound is excluded, and 200 draws are plenty to meet each of the three values.
  EXPECT_EQ(drawn, (std::set{-1, 0, 1}));
}

}  // namespace
}  // namespace Engine
