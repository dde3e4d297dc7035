/*
 * Starts the client against a server that cuts one /query reply short, then clicks on the failure
 * screen once the failure is logged.
 */
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

TEST(EntityRuntime, LeavesTheLoadingScreensButtonWorking) {
  TestGame game;
  game.Server().Fail("/query", TestServer::Fault::Truncated, 1);
  game.Run("Test.WaitFrames(1)", {.input = "0 wait 【游戏启动失败】\n+3 click 180 380\n",
                                  .arguments = {"--set", "open_rgui=1"},
                                  .expectErrors = {"Phân giải Query thất bại", "【游戏启动失败】"},
                                  .allowErrors = {"url为空"}});
  // The truncated request counts as one; the second came after it, through the click.
  EXPECT_EQ(game.Server().RequestCount("/query"), 2);
}

}  // namespace
}  // namespace Quorvel
