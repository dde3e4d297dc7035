#include "scene_components/actors/movement/ground_queries.h"

#include <gtest/gtest.h>

namespace Quorvel {
namespace {

TEST(WalkStep, AWalkArrivesFromAnyDistanceUpToItsStep) {
  struct Case {
    float remaining;
    bool arrives;
  };
  // 5.2e-6 is what float steps of a tenth leave of an eight-unit walk: too short to give a direction.
  for (const Case c : {Case{5.2e-6f, true}, Case{0.05f, true}, Case{0.1f, true}, Case{0.5f, false}}) {
    bool arrived = false;
    const Vector3 point = WalkStep({0, 0, 8 - c.remaining}, {0, 0, 8}, 5, 0.02f, false, arrived);
    EXPECT_EQ(arrived, c.arrives) << c.remaining;
    if (c.arrives) {
      EXPECT_EQ(point, (Vector3{0, 0, 8})) << c.remaining;
    }
  }
}

}  // namespace
}  // namespace Quorvel
