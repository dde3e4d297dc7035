/*
 * Runs short Lua scripts against the bound loading classes and checks the counters, limits and
 * conversions that result. Each test binds what its script needs into globals before running it; a
 * failed assert in Lua makes RunLua return false, and the C++ side reads the same static state.
 */
#include "tests/support/script_test.h"

#include "foundation/tables/game_flags.h"
#include "loading/download/load_utility.h"
#include "loading/loading_bindings.h"
#include "loading/residency/memory.h"
#include "loading/tables/string_pool.h"

namespace Quorvel {
namespace {

using LoadingScriptTest = ScriptTest;

TEST_F(LoadingScriptTest, StoredSettingsCountTheirCallsAndUtf16Units) {
  BindPlayerPrefs(globals);
  // The text is three UTF-16 units, one plus a surrogate pair. Setting and reading it count 3
  // each, the default "abc" 3 and the integer 4, which makes 13. Six of the seven calls count.
  EXPECT_TRUE(RunLua(R"(
    local prefs = WebGLPlayerPrefs
    prefs.totalTimes, prefs.totalSize = 0, 0
    prefs.SetString("name", "界😀")
    assert(prefs.HasKey("name") and prefs.GetString("name") == "界😀")
    prefs.DeleteKey("name")
    assert(prefs.GetString("name", "abc") == "abc" and prefs.GetInt("name", 7) == 7)
    prefs.Save()
    assert(prefs.totalTimes == 6 and prefs.totalSize == 3 + 3 + 3 + 4))"));
}

TEST_F(LoadingScriptTest, ScriptsTuneTheLimitsButCannotStopDownloading) {
  BindLoading(globals);
  GameFlags::roleLevel = 10;
  // Ratio 1 stands for 20 transfers and 10 MiB. Zero, minus infinity and not-a-number all end at
  // the floor of one transfer and 102400 bytes.
  for (const auto& [ratio, count, bytes] : {std::tuple{"2", 40, 20 << 20},
                                            {"0", 1, 102400},
                                            {"-1/0", 1, 102400},
                                            {"0/0", 1, 102400},
                                            {"1", 20, 10 << 20}}) {
    EXPECT_TRUE(RunLua(fmt::format("WebGLLoadUtility.SetDoloadSpeedRatio({})", ratio)));
    EXPECT_EQ(WebGLLoadUtility::GetLimitMaxDownloadCount(), count) << ratio;
    EXPECT_EQ(WebGLLoadUtility::GetLimitMaxDownloadByteSize(), bytes) << ratio;
  }
  GameFlags::OnGameStop();

  WebGLMemory::Initialize();
  StringPool::Initialize();
  EXPECT_TRUE(RunLua(R"(
    assert(LoadPriority.WxSync:ToInt() == 16 and LoadResult.IntToEnum(5) == LoadResult.Cancel)
    assert(StringPool.LuaStringToId("text") == 0 and StringPool.LuaStringToId(nil) == -1)
    WebGLMemory.SetMemoryTagWarmingSizeMbs(9, 9, 9, 1.9, 9, 9))"));
  for (const bool isWarming : {false, true}) {
    // The script's 1.9 is cut to 1 MiB. One byte less is not yet warming; the second turn adds
    // that byte and reaches the limit exactly.
    WebGLMemory::IncMemoryTagSize(MemoryTag::ActorMesh, isWarming ? 1 : (1 << 20) - 1);
    EXPECT_EQ(WebGLMemory::IsMemoryTagWarming(MemoryTag::ActorMesh), isWarming);
  }
  WebGLMemory::OnGameStop();
}

}  // namespace
}  // namespace Quorvel
