// The power test's background downloads, over real bundles from the development server.

#include <chrono>

#include "loading/tables/bundle_manifest.h"
#include "profiling/profiles.h"
#include "profiling/profiles/tools/power_profile.h"
#include "tests/app/client_fixture.h"

namespace Quorvel {
namespace {

class PowerDownloads : public ClientTest {
 protected:
  PowerDownloads() {
    game.SetScript("while true do Test.WaitFrames() end");
    for (int bundle = 0; bundle < 9; ++bundle) {
      game.Write(fmt::format("content/uis/shop{}/note.asset.json", bundle),
                 R"({"Bloom": {"intensity": {"value": 1}}})");
    }
  }
};

TEST_F(PowerDownloads, KeepSixInFlightAndWalkTheManifestAtMostOnceAFrame) {
  Boot();
  WebGLProfiles::OpenProfile();
  auto& power = WebGLProfiles::Get<WebGLPowerProfile>();
  power.Start();
  const int bundles = static_cast<int>(WebGLAssetBundleManifest::BundleNames().size());
  ASSERT_GT(bundles, 9);
  power.OnClickDownloadBtn();
  int most = 0;
  // Bounded by time, not frames: on a busy machine the server answers fewer downloads a frame.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < giveUp && power.TotalDownloadCount() < 3 * bundles) {
    RunFrames();
    WebGLProfiles::Update();  // would never return if answers that come at once kept the loop going
    most = std::max(most, power.DownloadingCount());
  }
  EXPECT_EQ(most, WebGLPowerProfile::kMaxDownloading) << "six in flight, never more";
  EXPECT_GE(power.TotalDownloadCount(), 3 * bundles) << "once all are here it cycles, one lap a frame";

  power.OnClickDownloadBtn();
  const int total = power.TotalDownloadCount();
  for (int frame = 0; frame < 20; ++frame) {
    RunFrames();
    WebGLProfiles::Update();
  }
  EXPECT_LE(power.TotalDownloadCount(), total + WebGLPowerProfile::kMaxDownloading) << "off: only those in flight end";
}

}  // namespace
}  // namespace Quorvel
