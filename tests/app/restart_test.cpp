#include "pools/materials/material_datas.h"
#include "profiling/profiles.h"
#include "profiling/profiling_state.h"
#include "tests/app/both_modes_test.h"

namespace Quorvel {
namespace {

using RestartTest = BothModesTest;
INSTANTIATE_FOR_BOTH_MODES(RestartTest);

// The restart stops the material cache in the frame that asks for it and destroys the running game's objects a frame
// later, before the next start-up turns the cache on again: the old objects' releases find it off and do nothing, so
// none of them can reach the new cache's counts or log a release of a material it never handed out.
TEST_P(RestartTest, AModelInUseGivesItsTableMaterialsBackToNoneButTheCacheThatLentThem) {
  game.WritePicture("content/icons/coin.png", 4, 4, Color32::White());
  game.Write("content/shapes/gold.mat.json",
             R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "coin.png"}})");
  game.Write("content/uis/shop/ball.entity.json", R"({"components": {"MeshFilter": {}, "MeshRenderer": {},
    "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "gold.mat"}],
                       "materials": [{"materialId": "gold.mat"}]}}})");
  Boot();
  const Created ball = Create("ball.prefab");
  ASSERT_TRUE(ball.go);
  ASSERT_GT(MaterialDatas::GetUsingMaterialCount(), 0);

  const Ref<GameRoot> first = &Root();
  Root().Restart();
  ASSERT_TRUE(RunUntil([&] { return !first && GameRoot::Instance() && Root().IsLuaStateOpening(); }));
  EXPECT_FALSE(ball.go);
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 0);
  const Created again = Create("ball.prefab");
  EXPECT_TRUE(again.go && MaterialDatas::GetUsingMaterialCount() > 0);
  EXPECT_EQ(CountLog("ReleaseSharedMaterial BigBug"), 0);
}

// Only an open panel stops the profiles at a restart, so a profile made while it is closed lives on.
TEST_P(RestartTest, AProfileMadeWhileThePanelIsClosedOutlivesIt) {
  Boot();
  ASSERT_FALSE(WebGLProfiles::IsOpenProfile());
  constexpr auto kType = WebGLProfileType::WebGLDownloadProfile;
  WebGLProfiles::GetProfile(kType);
  const std::weak_ptr<WebGLBaseProfile> made = WebGLProfiles::WeakProfile(kType);
  ASSERT_FALSE(made.expired());

  const Ref<GameRoot> first = &Root();
  Root().Restart();
  ASSERT_TRUE(RunUntil([&] { return !first && GameRoot::Instance() && Root().IsLuaStateOpening(); }));
  EXPECT_FALSE(made.expired());
  EXPECT_EQ(&WebGLProfiles::GetProfile(kType), made.lock().get());
  ProfilingState::Current().Reset();  // The hub outlives the test.
}

}  // namespace
}  // namespace Quorvel
