#include "widgets/controls/small_helpers.h"

#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "widgets/controls/button.h"

namespace Engine {
namespace {

using SmallHelpersTest = EngineTest;

TEST_F(SmallHelpersTest, ACurveMoveTakesTheDistanceWithoutItsSignAndEndsOnce) {
  SceneObject& go = *New<SceneObject>("arrow");
  go.GetTransform().SetLocalPosition({10, 5, 0});
  auto& move = *go.AddComponent<CurveMove>();
  int ended = 0;
  move.MoveTo({0, 5, 0}, 0.5f, [&] { ++ended; });
  EXPECT_TRUE(move.IsMoveing());
  RunFrames(13, 0.02f);
  EXPECT_NEAR(go.GetTransform().LocalPosition().x, 15.2f, 1e-4f) << "half-way along the straight default curve";
  EXPECT_NEAR(go.GetTransform().LocalScale().x, 0.52f, 1e-4f);
  RunFrames(20, 0.02f);
  EXPECT_EQ(go.GetTransform().LocalPosition(), (Vector3{20, 5, 0})) << "the curves, not the target, give the way";
  EXPECT_EQ(go.GetTransform().LocalScale(), Vector3::One());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(move.IsMoveing());

  move.Move({4, 0, 0}, 0, [&] { ++ended; });
  RunFrames(5);
  EXPECT_FALSE(move.IsMoveing());
  EXPECT_EQ(go.GetTransform().LocalPosition().x, 20) << "no time, no move";
  EXPECT_EQ(ended, 1);
}

TEST_F(SmallHelpersTest, ASetClickListenerReplacesTheOneBefore) {
  auto& button = *New<SceneObject>("ok")->AddComponent<Button>();
  std::string heard;
  ButtonExtensions::SetClickListener(button, [&] { heard += "first "; });
  ButtonExtensions::SetClickListener(button, [&] { heard += "second "; });
  button.onClick.Invoke();
  EXPECT_EQ(heard, "second ");
}

}  // namespace
}  // namespace Engine
