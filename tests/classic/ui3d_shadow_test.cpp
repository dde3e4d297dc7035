/*
 * Tests that a UI3DShadow on a model finds the ShadowProjector and Light among the model's
 * children, aims the projector along the light and hands it the target.
 */
#include "classic/ui/ui3d_shadow.h"

#include "platform/graphics/scene/light.h"
#include "platform/objects/scene_object.h"
#include "scenes/shadows/shadow_projector.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using UI3DShadowTest = EngineTest;

SceneObject& ChildOf(SceneObject& parent, std::string_view name) {
  SceneObject& child = *New<SceneObject>(name);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  return child;
}

TEST_F(UI3DShadowTest, PointsTheModelsProjectorAlongTheModelsLight) {
  SceneObject& model = *New<SceneObject>("Model");
  model.SetActive(false);
  ShadowProjector& projector = *ChildOf(model, "Shadow").AddComponent<ShadowProjector>();
  SceneObject& lamp = ChildOf(model, "Lamp");
  lamp.GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
  lamp.AddComponent<Light>();
  lamp.SetActive(false);  // a light counts even when it is off
  // Starts from false, so the true expected below shows that the UI3DShadow set it.
  projector.SetIsReplaceShadow(false);
  model.AddComponent<UI3DShadow>();
  model.SetActive(true);

  // The lamp's 90 degree turn about x takes forward from (0, 0, 1) to (0, -1, 0), straight down.
  EXPECT_TRUE(Near(projector.overrideLightForward, Vector3{0, -1, 0}));
  EXPECT_TRUE(projector.isReplaceShadow);
  SceneObject& target = *New<SceneObject>("Target");
  model.GetComponent<UI3DShadow>()->SetTarget(&target.GetTransform());
  EXPECT_EQ(projector.target.Get(), &target.GetTransform());
}

TEST_F(UI3DShadowTest, WithoutAProjectorOrALightItDoesNothing) {
  SceneObject& model = *New<SceneObject>("Model");
  auto& shadow = *model.AddComponent<UI3DShadow>();
  EXPECT_EQ(shadow.GetShadowProjector(), nullptr);
  // No expectation follows: without a projector the call only has to return.
  shadow.SetTarget(&model.GetTransform());
}

}  // namespace
}  // namespace Quorvel
