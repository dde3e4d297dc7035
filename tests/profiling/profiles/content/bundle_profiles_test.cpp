#include "profiling/profiles/content/bundle_profiles.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "profiling/profiles.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;
using testing::HasSubstr;

class BundleProfiles : public EngineTest {
 protected:
  ReportHost host;
  WebGLABProfile bundles;
  WebGLAssetProfile assets;
};

TEST_F(BundleProfiles, AverageTheStaysOfEachBundleAndCountOnlyWhatRecordingSaw) {
  bundles.OnCacheAssetBundle("before", 1024, 1);  // not recording
  bundles.Start();
  bundles.OnUseBundle("before");
  bundles.OnCacheAssetBundle("maps/meadow", 2048, 10);
  bundles.OnUseBundle("maps/meadow");
  bundles.OnUnloadAssetBundle("maps/meadow", 40);
  bundles.OnCacheAssetBundle("maps/meadow", 999999, 100);  // a later size does not count
  bundles.OnCacheAssetBundle("uis/login", 512, 120);
  EXPECT_EQ(bundles.BuildReport(130),
            "Name, LoadCount, UseCount, Mem(kb), ExistTime(s), Active\n"
            "maps/meadow, 2, 1, 2.0, 30.0, True\n"
            "uis/login, 1, 0, 0.5, 10.0, True\n");
}

TEST_F(BundleProfiles, AddNoStayForContentLoadedAgainWhileStopped) {
  bundles.Start();
  assets.Start();
  bundles.OnCacheAssetBundle("b", 0, 10);
  bundles.OnUnloadAssetBundle("b", 20);
  assets.OnLoadAsset("b", "a", nullptr, 0, 10);
  assets.OnUnloadAsset("b", "a", 20);
  bundles.Stop(nullptr);
  assets.Stop(nullptr);
  // While stopped they come back, so no stay is open when recording starts again.
  bundles.Start();
  assets.Start();
  bundles.OnUnloadAssetBundle("b", 500);
  assets.OnUnloadAsset("b", "a", 500);
  EXPECT_THAT(bundles.BuildReport(600), HasSubstr("\nb, 1, 0, 0.0, 10.0, False\n"));
  EXPECT_THAT(assets.BuildReport(600), HasSubstr("\na, b, -, -, -, 1, 10.0, 0, False\n"));
}

TEST_F(BundleProfiles, DescribeTexturesAndMeshesAndGroupAssetsByBundle) {
  auto* texture = Engine::New<Engine::Texture2D>(4, 4, Engine::PixelFormat::RGB8);
  auto* mesh = Engine::New<Engine::Mesh>();
  mesh->SetPositions(std::vector<Engine::Vector3>(3));
  mesh->SetIndices(std::vector<uint32_t>(300, 0));
  assets.Start();
  assets.OnLoadAsset("icons", "gem.png", texture, 4096, 1);
  assets.OnLoadAsset("models", "tree", mesh, 2048, 2);
  assets.OnLoadAsset("icons", "coin.png", nullptr, 1024, 3);
  for (const float at : {10.0f, 20.0f}) {  // stays of 9 and 8 seconds; the open one is 6 by the report
    assets.OnUnloadAsset("icons", "gem.png", at);
    assets.OnLoadAsset("icons", "gem.png", texture, 1, at + 2);
  }
  assets.OnUseAsset("models", "tree");
  assets.OnUseAsset("models", "unknown");
  EXPECT_EQ(assets.BuildReport(28),
            "Name, AssetBundle, Mem(kb), Format, Triangle, LoadCount, ExistTime(s), UseCount, Active\n"
            "gem.png, icons, 4.0, RGB8, -, 3, 7.7, 0, True\n"
            "coin.png, icons, -, -, -, 1, 25.0, 0, True\n"
            "tree, models, 2.0, -, 100, 1, 26.0, 1, True\n");
}

TEST_F(BundleProfiles, UploadTheirTablesAndAPendingSection) {
  std::string summary;
  bundles.GenerateReport(summary, nullptr);
  assets.GenerateReport(summary, nullptr);
  EXPECT_EQ(summary, "\n【Res-AssetBundle】\n待完善\n\n【Res-Asset】\n待完善\n");
  ASSERT_EQ(host.uploads.size(), 2u);
  EXPECT_EQ(host.uploads[0].fileName, "dev_ab.csv");
  EXPECT_EQ(host.uploads[0].mimeType, "application/csv");
  EXPECT_EQ(host.uploads[1].fileName, "dev_asset.csv");
}

}  // namespace
}  // namespace Quorvel
