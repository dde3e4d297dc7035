#include "scenes/effects/scene_marks.h"
#include "platform/assets/object_template.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using SceneMarks = EngineTest;

TEST_F(SceneMarks, TheGamesLayerNamesFillTheSlotsAfterThePipelinesOwn) {
  QZPipelineResources resources;
  resources.renderingLayerMaskNames = {"Hero", "Effect", "Water"};
  struct Case {
    const char* why;
    size_t slots;
    std::vector<size_t> named;
  };
  for (const auto& [why, slots, named] :
       {Case{"a full table", 32, {15, 16, 17}}, {"room for one", 16, {15}}, {"no room", 15, {}}}) {
    std::vector<std::string> names(slots, "-");
    resources.GetRenderingLayerMaskNames(names);
    std::vector<size_t> changed;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != "-") changed.push_back(i);
    }
    EXPECT_EQ(changed, named) << why;
    if (slots == 32) {
      EXPECT_EQ(names[17], "Water");
    }
  }
}

TEST_F(SceneMarks, AMipmapBiasHoldsOnlyWhileItsComponentIsEnabled) {
  auto* a = New<Texture2D>(4, 4);
  auto* b = New<Texture2D>(4, 4);
  auto* holder = New<SceneObject>();
  holder->SetActive(false);
  auto& control = *holder->AddComponent<MipmapControl>();
  control.textures = {a, b, nullptr};
  control.mipMapBias = -0.5f;
  holder->SetActive(true);
  EXPECT_EQ(std::tuple(a->mipMapBias, b->mipMapBias), std::tuple(-0.5f, -0.5f));
  control.SetEnabled(false);
  EXPECT_EQ(std::tuple(a->mipMapBias, b->mipMapBias), std::tuple(0.0f, 0.0f));
}

TEST_F(SceneMarks, ADetailSceneIsThereOnlyOnceItIsLoaded) {
  SceneDetails details;
  details.detailScene = {"maps", "details/missing.scene"};
  EXPECT_FALSE(details.IsLoaded(details.detailScene));
  auto* scene = New<SceneAsset>();
  scene->SetRoot(*ObjectTemplate::NewRoot("meadow_detail"));
  scene->SetName("meadow_detail");
  Scenes::LoadNow(*scene, LoadSceneMode::Additive);
  details.detailScene = {"maps", "details/meadow_detail.scene"};
  EXPECT_TRUE(details.IsLoaded(details.detailScene)) << "by the file name, without folder or extension";
}

}  // namespace
}  // namespace Quorvel
