#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/graphics/scene/renderer.h"
#include "scene_components/mirrors/rgui_renderer_mirrors.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

class MirrorRelease : public SceneTest {
 protected:
  MirrorRelease() { RGUIEngine::SetIsOpenDebug(true); }
  ~MirrorRelease() override { RGUIEngine::SetIsOpenDebug(false); }
};

// Destroying a node renews the handles of its object's components, so that scripts lose theirs. The mirrors must keep
// reaching their components all the same: in debug mode a release checks that they do, and each resets its component
// for the object's next use from the pool.
TEST_F(MirrorRelease, MirrorsStillReachTheirComponentsWhenADestroyedNodeIsReleased) {
  RGUINode& root = Build(R"({"components": {"Transform": {}}, "children": [
      {"name": "figure", "components": {"Transform": {}, "MeshFilter": {}, "MeshRenderer": {}, "Animator": {}}}]})");
  RunFrames();
  MeshFilter* filter = At(root, "figure").GetGameObject()->GetComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  filter->sharedMesh = New<Mesh>();
  const Ref<MeshFilter> kept(filter);

  RGUIGameObjects::DestroyImmediate(root.GetGameObject());
  Drain();
  EXPECT_FALSE(kept) << "a script's handle of the component is stale";
  EXPECT_EQ(filter->sharedMesh.Get(), nullptr) << "the mirror let go of the mesh of the pooled component";
}

}  // namespace
}  // namespace Quorvel
