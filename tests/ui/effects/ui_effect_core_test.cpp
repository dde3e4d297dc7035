/*
 * Exercises UIEffectCore without a window: it is given the renderers below a root, then asked to
 * number their sorting orders or to step their particles. The first test lays three renderers into
 * bands of orders and checks the order each one gets. The second passes in the clock times and the
 * time scale itself, so its steps have exact lengths. Both end with ForgetAll, after which the
 * core is done with the renderers.
 */
#include "ui/effects/ui_effect_core.h"

#include <array>

#include "foundation/tables/game_layers.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/scene/material_property_blocks.h"
#include "tests/support/pixel_test.h"

namespace Quorvel {
namespace {

using UIEffectCoreTest = PixelTest;

TEST_F(UIEffectCoreTest, NumbersItsRenderersInTheWindowsBand) {
  SceneObject& root = *New<SceneObject>("Effect");
  auto addRenderer = [&](int order) {
    SceneObject& object = *New<SceneObject>("Part");
    object.GetTransform().SetParent(&root.GetTransform(), false);
    auto& renderer = *object.AddComponent<MeshRenderer>();
    renderer.sortingOrder = order;
    return &renderer;
  };
  Renderer* renderers[] = {addRenderer(0), addRenderer(0), addRenderer(5)};
  UIEffectCore core;
  core.TakeRenderersBelow(root);
  core.TakeRenderersBelow(root);  // taken twice, kept once
  ASSERT_EQ(core.Items().size(), 3u);
  EXPECT_EQ(renderers[0]->GetObject().Layer(), GameLayers::UIEffect1());
  // The upper bound is exclusive: with a maximum of 159 the fixed order 200 becomes 158. A fixed
  // order of 0 means none. In the last row the cap of 100 hides the step between the renderers,
  // but the returned count still includes it.
  const struct {
    const char* why;
    int order, maxOrder, fixed, offset;
    std::array<int, 3> orders;
    int incOrder;
  } cases[] = {
      {"equal orders share one", 101, 160, 0, 0, {101, 101, 102}, 1},
      {"a fixed order is capped too and takes no steps", 101, 159, 200, 0, {158, 158, 158}, 0},
      {"the offset moves what the renderers get, not the steps", 101, 160, 0, 2, {103, 103, 104}, 1},
      {"a band of one order", 100, 101, 0, 0, {100, 100, 100}, 1},
  };
  // All rows use the same core and renderers. The second row sets every sortingOrder to 158, yet
  // the third gets distinct steps again, so the numbering has to work from the orders the
  // renderers had when taken, not from their current ones.
  for (const auto& [why, order, maxOrder, fixed, offset, orders, incOrder] : cases) {
    core.overrideSortingOrder = fixed;
    core.orderOffset = offset;
    EXPECT_EQ(core.SetOverrideOrder(order, maxOrder), incOrder) << why;
    for (size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(renderers[i]->sortingOrder, orders[i]) << why << " " << i;
  }
  core.ForgetAll();
}

// Primed on enable, the first step at a standing time is one frame long rather than the time since start-up.
TEST_F(UIEffectCoreTest, AtTimeScaleZeroParticlesAdvanceByTheRealFrameTime) {
  SceneObject& root = *New<SceneObject>("Effect");
  auto& system = *root.AddComponent<ParticleSystem>();
  root.AddComponent<ParticleSystemRenderer>();
  system.main.loop = true;
  system.Play();
  UIEffectCore core;
  core.TakeRenderersBelow(root);
  // The step is measured from the primed time: 100.25 - 100 = 0.25. The particle system must
  // advance by just that and still be playing afterwards.
  core.PrimeTime(100);
  core.UpdateInTimeScaleZero(root, 100.25f, 0);
  EXPECT_FLOAT_EQ(core.deltaTime, 0.25f);
  EXPECT_NEAR(system.Time(), 0.25f, 1e-4f);
  EXPECT_TRUE(system.IsPlaying());
  // At a running time the systems are left to the game's clock.
  core.UpdateInTimeScaleZero(root, 100.5f, 1);
  EXPECT_NEAR(system.Time(), 0.25f, 1e-4f);
  core.ForgetAll();
}

}  // namespace
}  // namespace Quorvel
