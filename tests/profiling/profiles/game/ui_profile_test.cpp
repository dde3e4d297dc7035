/*
 * Feeds the UI profile with "OpenView" and "CloseView" events and draw counts at set frame times,
 * then compares the table it builds. A window gets its row when it closes, with its openings, its
 * open seconds and the highest draw count it had while on top. The set of open windows is static,
 * so OnGameStop must clear it between runs.
 */
#include "profiling/profiles/game/ui_profile.h"
#include "tests/profiling/loopback_reports.h"

namespace Quorvel {
namespace {

class UIProfile : public LoopbackReports {
 protected:
  UIProfile() { profile.Start(); }
  ~UIProfile() override { profile.OnGameStop(); }

  WebGLUIProfile profile;
};

TEST_F(UIProfile, CountsEachWindowFromItsFirstOpeningAndGivesDrawsToTheTopOne) {
  SetFrameTime(100.0);
  profile.AddEventName("OpenView Bag");
  profile.RecordGLRenderInfo(40);
  profile.AddEventName("OpenView Item Tips");  // a name with blanks is taken whole
  // Item Tips was opened last and is on top, so the 90 goes to it and Bag stays at 40 until Item
  // Tips closes.
  profile.RecordGLRenderInfo(90);
  SetFrameTime(105.0);
  profile.AddEventName("OpenView Bag");  // already open: the first opening's time stays
  profile.AddEventName("CloseView Item Tips");
  profile.RecordGLRenderInfo(65);
  // None of these changes the table: no blank before the name, a window that is not open, the
  // wrong case, and no name at all.
  for (const auto* ignored : {"OpenViewShop", "CloseView Shop", "openview Shop", "OpenView"})
    profile.AddEventName(ignored);
  SetFrameTime(112.7);
  // Bag was open for 12.7 s here and is open for 8 s later, which the report gives as 20:
  // fractions are cut, not rounded.
  profile.AddEventName("CloseView Bag");
  SetFrameTime(113.0);
  profile.AddEventName("OpenView Bag");
  profile.RecordGLRenderInfo(50);
  SetFrameTime(121.0);
  profile.AddEventName("CloseView Bag");
  // Never closed, so it has no row in the report.
  profile.AddEventName("OpenView Still Open");

  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.Stop(std::move(done)); }));
  EXPECT_EQ(Kept("dev_ui.csv"),
            "name, openCount, totalTime(s), dc\n"
            "Item Tips,1,5,90\n"
            "Bag,2,20,65\n");
}

TEST_F(UIProfile, FollowsWindowsWhileStoppedButTakesNoDraws) {
  profile.Stop(nullptr);
  profile.AddEventName("OpenView Map");
  profile.RecordGLRenderInfo(70);
  profile.AddEventName("CloseView Map");
  EXPECT_EQ(profile.BuildReport(), "name, openCount, totalTime(s), dc\nMap,1,0,0\n");
}

TEST_F(UIProfile, ARestartForgetsTheWindowsThatWereOpen) {
  profile.AddEventName("OpenView Bag");
  ASSERT_EQ(WebGLUIProfile::OpenViews().size(), 1u);
  profile.OnGameStop();
  EXPECT_TRUE(WebGLUIProfile::OpenViews().empty());
  // A second instance shows that the open windows belong to the class and not to one object.
  WebGLUIProfile next;
  next.Start();
  next.AddEventName("OpenView Shop");
  next.RecordGLRenderInfo(30);
  next.AddEventName("CloseView Shop");
  EXPECT_EQ(next.BuildReport(), "name, openCount, totalTime(s), dc\nShop,1,0,30\n");
  next.OnGameStop();
}

}  // namespace
}  // namespace Quorvel
