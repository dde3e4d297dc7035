#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Quorvel {

using namespace Engine;

class ChildProcess;

/// A picture that the client took. Pixels count from the top left, as in replay files.
struct Screenshot {
  /// Magenta, and a failed test, outside the picture.
  Color32 At(int x, int y) const;
  /// How many pixels are within `tolerance` of `color` in red, green and blue.
  int Count(Color32 color, int tolerance = 8) const;

  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  ///< Bottom row first.
};

/// For `EXPECT_THAT(picture.At(x, y), IsColor(255, 0, 0))`.
testing::Matcher<Color32> IsColor(int red, int green, int blue, int tolerance = 8);

struct RunOptions {
  /// A replay, as `docs/input.md` describes it. `Test.Mark("x")` in the script ends a `wait x` in the replay.
  std::string input;
  /// The client ends at the replay's last line. Unless this is set, the replay is held open, so that the script
  /// decides when the run ends.
  bool replayEndsTheRun = false;
  /// More arguments for the client, such as {"--host", "Weixin"} or {"--set", "open_rgui=0"}.
  std::vector<std::string> arguments;
  /// Each of these must be part of an error line. Any other error line fails the test, unless it is allowed.
  std::vector<std::string> expectErrors;
  std::vector<std::string> allowErrors;
  int exitStatus = 0;
  /// How much processor time the client may spend before Finish calls it hung (see `ChildProcess::Wait`).
  int secondsToEnd = 180;
  int width = 360;
  int height = 640;
};

/// What one run of the client left behind.
struct ClientRun {
  /// How many lines of the log contain `text`.
  int CountLog(std::string_view text) const;
  bool Logged(std::string_view text) const { return CountLog(text) > 0; }
  /// A picture that the replay took; without a name, the last frame.
  Screenshot Picture(std::string_view name = "last.png") const;

  int exitStatus = -1;
  std::string log;
  std::filesystem::path pictureFolder;
};

/// A small game, for tests that run in the real client. It starts as a copy of `base_game/`, whose start-up script
/// closes the loading screen and runs the test's script, with the helpers of `test.lua`:
///
///     TestGame game;
///     game.WritePicture("content/icons/red.png", 4, 4, {255, 0, 0, 255});
///     const ClientRun run = game.Run(R"(... Test.WaitUntil(function() return shown end))");
///     EXPECT_THAT(run.Picture().At(180, 320), IsColor(255, 0, 0));
///
/// With QUORVEL_KEEP set to a folder, each run leaves its log and pictures there, under the test's name.
class TestGame {
 public:
  TestGame();
  ~TestGame();

  /// Parts of the lines that every sound run writes at error level, so that they show in release builds too.
  static const std::vector<std::string>& RoutineErrors();

  /// Adds or replaces a file of the source tree, which `docs/content.md` describes.
  void Write(const std::filesystem::path& path, std::string_view content);
  void WritePicture(const std::filesystem::path& path, int width, int height, Color32 color);
  void WritePicture(const std::filesystem::path& path, int width, int height,
                    const std::function<Color32(int x, int y)>& colorAt);
  /// Adds a font that covers Latin, Vietnamese and Chinese. It is large, so the base game has none.
  void WriteFont(const std::filesystem::path& path);
  /// Merges `patch` into a JSON file of the source tree.
  void Patch(const std::filesystem::path& path, std::string_view patch);
  /// The same for the build setting: `Configure(R"({"isUseRGUI": true})")`.
  void Configure(std::string_view patch);
  /// The script runs as a coroutine. When it returns the client quits with 0, and when it fails with 1.
  void SetScript(std::string_view lua);

  /// Packs the sources if they have changed. A mistake in them ends the test.
  void Pack();

  /// Packs, runs `quorvel` headless to its end, and checks its exit status and its error lines.
  ClientRun Run(std::string_view lua, const RunOptions& options = {});
  /// Packs and starts the client, for a test that acts while it runs. `Finish` does the rest of `Run`.
  std::unique_ptr<ChildProcess> Start(const RunOptions& options = {});
  ClientRun Finish(ChildProcess& client, const RunOptions& options = {});

  /// Serves the packed content, and can be told to misbehave.
  TestServer& Server() { return server_; }
  std::filesystem::path Sources() const { return folder_ / "source"; }
  std::filesystem::path Package() const { return folder_ / "out/package"; }
  std::filesystem::path Cdn() const { return folder_ / "out/cdn"; }
  /// The client's data folder. It lasts from one run to the next.
  std::filesystem::path Data() const { return folder_ / "data"; }

 private:
  std::filesystem::path RunFolder() const;

  TempFolder folder_;
  TestServer server_;
  bool isPacked_ = false;
  int runCount_ = 0;
};

}  // namespace Quorvel
