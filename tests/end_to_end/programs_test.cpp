#include <gmock/gmock.h>

#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace Quorvel {
namespace {

struct Mistake {
  std::string program;
  std::vector<std::string> arguments;
  /// What the line must name, where that matters.
  std::string named = {};
};

// The client's other mistakes are in the start-up tests, which give it a package to start from.
TEST(Programs, ABadArgumentGetsOneLineAndStatusTwo) {
  const Engine::TempFolder folder;
  const std::string sources = (Engine::SourceFolder() / "sample").string();
  const Mistake mistakes[] = {
      {"quorvel", {}, "--package"},
      {"quorvel", {"--unknown"}, "--unknown"},
      {"quorvel", {"--package", ".", "--headless", "--set", "open_rgui=0"}, "--input or --frames"},
      {"quorvel-pack", {}},
      {"quorvel-pack", {sources, "out", "--verbose"}},
      {"quorvel-pack", {"missing", "out"}},
      {"quorvel-serve", {"missing"}},
      {"quorvel-serve", {".", "--port", "70000"}},
      {"quorvel-serve", {".", "--unknown"}},
      {"quorvel-bench", {"--unknown", "--other"}},
      {"quorvel-bench", {"stray"}},
  };
  for (const Mistake& mistake : mistakes) {
    std::vector<std::string> command = {Engine::ProgramPath(mistake.program)};
    command.insert(command.end(), mistake.arguments.begin(), mistake.arguments.end());
    ChildProcess program(command, folder.Path());
    const std::string what = mistake.program + " " + testing::PrintToString(mistake.arguments);
    EXPECT_EQ(program.Wait(60), 2) << what;
    EXPECT_THAT(program.Output(), testing::MatchesRegex(mistake.program + ": [^\n]{1,240}\n")) << what;
    if (!mistake.named.empty()) {
      EXPECT_THAT(program.Output(), testing::HasSubstr(mistake.named)) << what;
    }
  }
}

// A test's client is hung by the processor time that it spends, never by the time that a busy machine takes.
TEST(ChildProcess, IsHungByTheProcessorTimeItSpends) {
  const Engine::TempFolder folder;
  ChildProcess spinning({"sh", "-c", "while :; do :; done"}, folder.Path());
  EXPECT_EQ(spinning.Wait(1), std::nullopt) << "a second of processor time, and no end";
  ChildProcess sleeping({"sleep", "2"}, folder.Path());
  EXPECT_EQ(sleeping.Wait(1), 0) << "two seconds that spend next to none";
}

}  // namespace
}  // namespace Quorvel
