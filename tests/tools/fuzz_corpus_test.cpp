/*
 * Feeds the inputs kept in a target's corpus folder to that target's reader, with one
 * parameterized test per target, and fails where a reader throws.
 */
#include "fuzz/targets.h"
#include "platform/io/files.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"

namespace Quorvel::Fuzz {

// Lets GoogleTest show a target by its name in failures.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

class FuzzCorpus : public EngineTest, public testing::WithParamInterface<Target> {};

TEST_P(FuzzCorpus, NoKeptInputBreaksItsReader) {
  AllowLog("");
  const Runner run = GetParam().start();
  int count = 0;
  for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "fuzz/corpus" / GetParam().name)) {
    EXPECT_NO_THROW(run(*ReadFile(file.path()))) << file.path();
    ++count;
  }
  // A folder without files would otherwise pass with nothing tested.
  EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, FuzzCorpus, testing::ValuesIn(Targets().begin(), Targets().end()));

}  // namespace
}  // namespace Quorvel::Fuzz
