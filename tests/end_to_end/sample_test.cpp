#include "platform/io/files.h"
#include "tests/support/child_process.h"
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

TEST(Sample, TheTourPlaysToItsEnd) {
  TestGame game;
  std::filesystem::remove_all(game.Sources());
  std::filesystem::copy(SourceFolder() / "sample", game.Sources(), std::filesystem::copy_options::recursive);
  const RunOptions options{.input = *ReadTextFile(game.Sources() / "tour.txt"), .width = 720, .height = 1280};
  const ClientRun run = game.Finish(*game.Start(options), options);

  EXPECT_EQ(run.CountLog("The game is running"), 2);
  const Color32 title{255, 243, 214, 255};
  const Color32 amber{242, 179, 91, 255};
  EXPECT_GT(run.Picture("1-loading.png").Count(title, 2), 3000);
  EXPECT_LT(run.Picture("1-loading.png").Count(amber, 2), 100) << "the bar is empty";
  EXPECT_THAT(run.Picture("2-running.png").At(620, 1110), IsColor(amber.r, amber.g, amber.b)) << "the bar is full";
}

}  // namespace
}  // namespace Quorvel
