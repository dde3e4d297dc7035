/*
 * Runs the verify profile's two checks, for templates and for scenes, with nothing to check, and
 * reads the result from the panel's row, the console line and the log. The fixture hands over the
 * view before Start adds its two buttons after the entry, and Stop takes them away again.
 */
#include "profiling/profiles/tools/verify_profiles.h"
#include "tests/profiling/profiles/tools/sub_view_fixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

class VerifyView : public SubViewFixture {
 protected:
  VerifyView() {
    AllowLog("检测======================");
    verify.SetView(buttonTemplate.Get(), console.Get(), entry.Get());
  }
  WebGLVerifyProfiles& verify = WebGLProfiles::Get<WebGLVerifyProfiles>();
};

TEST_F(VerifyView, ARunWithNothingToCheckEndsAtOnceAndOnlyOneCheckerRuns) {
  verify.Start();
  EXPECT_THAT(Row(), ElementsAre("Entry", "开始Prefab检测", "开始Scene检测", "NextEntry"));
  const auto expectFinished = [&](const char* which) {
    EXPECT_EQ(verify.State(), WebGLVerifyProfiles::ProfileState::None)
        << which << ": an empty manifest is a finished run";
    EXPECT_EQ(Console(), "检验完成! 数量 0") << which;
  };
  // No frame runs between a click and its check, so each run has to end inside the click itself.
  verify.OnClickPrefabBtn();
  expectFinished("templates");
  verify.OnClickSceneBtn();
  expectFinished("scenes");
  EXPECT_THAT(Row(), ElementsAre("Entry", "开始Prefab", "开始Scene", "NextEntry"));
  EXPECT_EQ(CountLog("======================完成Prefab检测======================"), 1);
  EXPECT_EQ(CountLog("======================结束Scene检测======================"), 1);

  verify.Stop(nullptr);
  EXPECT_THAT(Row(), ElementsAre("Entry", "NextEntry"));
}

}  // namespace
}  // namespace Quorvel
