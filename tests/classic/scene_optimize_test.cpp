/*
 * Builds a small scene by hand and checks what SceneOptimize answers when asked for its objects,
 * mesh filters and effects. The models and effects sit under named children of the root, which
 * stays inactive until the optimiser has its distance types. The queries fill lists owned by the
 * caller.
 */
#include "classic/scene/scene_optimize.h"

#include "classic/attachments/game_object_attach.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using SceneOptimizeTest = EngineTest;

// Keeps the child's local placement rather than its world one, which leaves it at the parent's
// origin.
SceneObject& ChildOf(SceneObject& parent, std::string_view name) {
  SceneObject& child = *New<SceneObject>(name);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  return child;
}

// The scene tool asks the optimiser, which asks its cullings; a running scene's own lists stay as they were.
TEST_F(SceneOptimizeTest, TheSceneToolsQueriesReachTheCullings) {
  SceneObject& main = *New<SceneObject>("Main");
  main.SetActive(false);
  SceneObject& models = ChildOf(main, "Models");
  for (const char* name : {"Rock", "Hidden"}) {
    SceneObject& model = ChildOf(models, name);
    model.AddComponent<MeshFilter>();
    model.AddComponent<MeshRenderer>();
  }
  models.GetTransform().Find("Hidden")->GetObject().SetActive(false);
  ChildOf(ChildOf(main, "Effects"), "Fire").AddComponent<GameObjectAttach>();
  auto& optimize = *main.AddComponent<SceneOptimize>();
  optimize.cullingDisTypes.assign(2, CullingDisType::Cull30);  // the child, then its renderer
  main.SetActive(true);
  // Taken before the queries, to show afterwards that collecting objects adds nothing to the
  // running list.
  const size_t renderItems = optimize.CullingModels().RenderItems().size();

  std::vector<Ref<Transform>> objects;
  optimize.GetAllObjects(objects);
  ASSERT_EQ(objects.size(), 1u) << "active children only";
  EXPECT_EQ(objects[0]->GetObject().Name(), "Rock");
  EXPECT_EQ(optimize.CullingModels().RenderItems().size(), renderItems);
  std::vector<MeshFilter*> filters;
  optimize.GetCullingMeshFilters(filters);
  // Rock and Hidden both count here, whereas the object query above leaves the inactive Hidden
  // out.
  EXPECT_EQ(filters.size(), 2u) << "inactive ones too";
  EXPECT_EQ(optimize.GetFilterCullingObjects().begin()->second.size(), 1u);
  const Renderer& hidden = *models.GetTransform().Find("Hidden")->GetObject().GetComponent<MeshRenderer>();
  EXPECT_FALSE(SceneOptimize::CalcIsRenererValid(hidden));

  std::vector<GameObjectAttach*> effects;
  optimize.GetAllEffects(effects);
  EXPECT_EQ(effects.size(), 1u);
  // The size decides the distance: an effect of 5 is culled at Cull30, one of 400 is never culled.
  EXPECT_EQ(SceneOptimize::CalcCullEffectInEditor(main, 5), CullingDisType::Cull30);
  EXPECT_EQ(SceneOptimize::CalcCullEffectInEditor(main, 400), CullingDisType::CullNone);
}

}  // namespace
}  // namespace Quorvel
