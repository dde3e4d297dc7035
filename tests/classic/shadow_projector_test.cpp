/*
 * Checks which light gives the shadow projector its direction, by switching the static bundle flag
 * and updating the same projector twice. The fixture registers the classic scene types first and
 * puts the flag back at the end.
 */
#include "scenes/shadows/shadow_projector.h"

#include "classic/scene/scene_optimize.h"
#include "classic/scene/scene_optimize_bindings.h"
#include "foundation/tables/system_infos.h"
#include "platform/graphics/scene/light.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class ShadowProjectorTest : public EngineTest {
 protected:
  ShadowProjectorTest() { RegisterClassicSceneTypes(); }
  ~ShadowProjectorTest() override { SystemInfos::s_isAssetBundle = wasAssetBundle_; }

  // Read while the fixture is built, before a test body can change the flag.
  const bool wasAssetBundle_ = SystemInfos::s_isAssetBundle;
};

// The classic scene's light serves only outside bundle mode; in it, only the streamed map's hero light does.
TEST_F(ShadowProjectorTest, TheClassicScenesLightServesOnlyOutsideBundleMode) {
  SceneObject& main = *New<SceneObject>("Main");
  main.AddComponent<SceneOptimize>();
  SceneObject& hero = *New<SceneObject>("Hero light");
  hero.GetTransform().SetParent(&main.GetTransform());
  // A quarter turn about x points the light's forward axis (0, 0, 1) straight down, to (0, -1, 0).
  hero.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
  hero.AddComponent<Light>();
  auto& projector = *New<SceneObject>("Shadow")->AddComponent<ShadowProjector>();

  // The order matters: the second pass has to clear the direction that the first one left.
  for (const auto& [isAssetBundle, expected] : {std::pair{false, Vector3{0, -1, 0}}, {true, Vector3{}}}) {
    SystemInfos::s_isAssetBundle = isAssetBundle;
    projector.UpdateForward();
    EXPECT_TRUE(Near(projector.lightForward, expected)) << "bundle mode " << isAssetBundle;
  }
}

}  // namespace
}  // namespace Quorvel
