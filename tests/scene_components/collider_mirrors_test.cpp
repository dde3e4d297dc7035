/*
 * Collider records on entity nodes are checked through what physics and the pointer then hit. Rays
 * are cast at a box and a capsule, and points are tested against a UI polygon. A frame is run
 * after each build, before the colliders are queried.
 */
#include "entity/components/collider_mirrors.h"
#include "platform/physics/physics.h"
#include "tests/scene_components/scene_test.h"
#include "ui/graphics/rgui_block_polygon.h"

namespace Quorvel {
namespace {

using ColliderMirrors = SceneTest;

TEST_F(ColliderMirrors, RecordsShapeTheCollidersOfTheirNodes) {
  RGUINode& root = Build(R"({"components": {"Transform": {}}, "children": [
      {"name": "box", "components": {"Transform": {"position": [0, 0, 10]}, "BoxCollider": {"center": [0, 0, -1], "size": [2, 2, 2]}}},
      {"name": "capsule", "components": {"Transform": {"position": [5, 0, 10]}, "CapsuleCollider": {"radius": 0.25, "height": 6, "direction": 2}}}]})");
  RunFrames();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  // The box's centre lies at z 10 - 1 = 9 and half its size is 1, so its near face is at 8.
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  EXPECT_EQ(&ComAt<RGUIBoxCollider>(root, "box", ComType::BoxCollider).GetComponent()->GetObject(),
            &hit.collider->GetObject());
  ASSERT_TRUE(Physics::Raycast({{5, 0, 0}, {0, 0, 1}}, hit));
  // Half of 6 puts the near tip at 10 - 3 = 7. Standing upright, the capsule would be met at 10 -
  // 0.25 = 9.75.
  EXPECT_NEAR(hit.distance, 7, 1e-4f) << "six long along z";
}

TEST_F(ColliderMirrors, ABlockPolygonCatchesThePointerInsideItsCornersOnly) {
  RGUINode& node = Build(R"({"components": {"RectTransform": {"sizeDelta": [100, 100]},
      "UIBlockPolygon": {"points": [[0, 0], [100, 0], [0, 100]]}}})");
  RunFrames();
  auto& block = ComAt<RGUIBlockPolygon>(node, "", ComType::UIBlockPolygon);
  ASSERT_NE(block.Polygon(), nullptr) << "a polygon collider was added to the node";
  const Vector3 at = node.GetGameObject()->GetTransform().Position();
  // The slanted edge runs along x + y = 100: 10 + 10 is inside, 60 + 60 = 120 is beyond it, and x
  // = -5 is past the left edge.
  EXPECT_TRUE(block.IsRaycastLocationValid(at.XY() + Vector2{10, 10}, nullptr));
  EXPECT_FALSE(block.IsRaycastLocationValid(at.XY() + Vector2{60, 60}, nullptr));
  EXPECT_FALSE(block.IsRaycastLocationValid(at.XY() + Vector2{-5, 10}, nullptr));

  RGUINode& empty = Build(R"({"components": {"RectTransform": {}, "UIBlockPolygon": {}}})");
  RunFrames();
  // With no points there is no area, so nothing is caught.
  EXPECT_FALSE(ComAt<RGUIBlockPolygon>(empty, "", ComType::UIBlockPolygon).IsRaycastLocationValid({}, nullptr));
}

}  // namespace
}  // namespace Quorvel
