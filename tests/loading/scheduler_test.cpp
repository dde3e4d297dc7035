/*
 * Checks how the download scheduler merges requests for one bundle, lets them wait for limited
 * slots by priority, and cancels and answers them. Callbacks from Note write a label and the
 * result's number into heard, so order and outcome compare as short texts such as "a0". A request
 * for a bundle that is not at hand only queues; passes of Update, called directly or through
 * frames, start the transfers. Counts and limits are static, so whoever leaves transfers hanging
 * must clear the scheduler before the next case.
 */
#include "foundation/tables/game_flags.h"
#include "loading/download/load_cache.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "tests/support/content/content_test.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using Scheduler = WebGLLoadUtility;
using enum LoadPriority;

class SchedulerTest : public ContentTest {
 protected:
  SchedulerTest() { Boot({{"content/a/one.txt", "1"}, {"content/b/two.txt", "2"}, {"content/c/three.txt", "3"}}); }

  /// A callback that notes its label and the result's number.
  BundleCallback Note(std::string label) {
    // Here 0 is success, 1 an unknown bundle and 5 a cancelled request. The lambda keeps the
    // fixture's pointer, so it must not be called after the fixture has gone.
    return [this, label](Archive*, LoadResult result) { heard.push_back(label + std::to_string(int(result))); };
  }
  bool WaitFor(size_t answers) {
    return RunUntil([&] { return heard.size() >= answers; }, kSecondsWhileWaiting);
  }

  /// Asks for bundles whose transfers never end.
  void QueueStalled(int count, LoadPriority priority, int32_t size = 1) {
    server.Fail("stalled", TestServer::Fault::Stall);
    while (count-- > 0) {
      // Every request gets a new name from the running number. Requests for the same name would
      // merge into one transfer and fill only one slot.
      Scheduler::ReqDownloadAssetBundle(fmt::format("stalled{}", ++stalled), "x", "", size, "", Note("stalled"),
                                        priority, LoadRequester::Unknown);
    }
  }

  std::vector<std::string> heard;
  int stalled = 0;
};

TEST_F(SchedulerTest, MergedRequestsShareOneTransferAndEachHoldAReference) {
  // The first requester gives its reference back inside its own callback. If the two shared one
  // reference, the bundle would be gone before the second could load from it.
  const auto releaseAtOnce = [](Archive*, LoadResult) { WebGLBundleCache::ReleaseAssetBundle("a"); };
  Scheduler::DownloadAssetBundle("a", releaseAtOnce, Low, LoadRequester::MeshPool);
  const Delivery second = Fetch("a");

  ASSERT_TRUE(second.bundle);
  EXPECT_EQ(second.bundle->Load<TextAsset>("one.txt")->text, "1");
  EXPECT_EQ(server.RequestCount(), 1);
  WebGLBundleCache::ReleaseAssetBundle("a");
  EXPECT_FALSE(second.bundle);
}

TEST_F(SchedulerTest, CachedAndUnknownBundlesAreAnsweredInsideTheCall) {
  Scheduler::DownloadAssetBundle("shaders", Note("cached"), Low);
  Scheduler::DownloadAssetBundle("nowhere", Note("unknown"), Low);
  // No frame has run by now, so both answers must have come from within the calls.
  EXPECT_THAT(heard, ElementsAre("cached0", "unknown1"));
}

TEST_F(SchedulerTest, TheMostUrgentGoesFirstAndPrioritiesOnlyRise) {
  Scheduler::SetDoloadSpeedRatio(0.05f);  // One at a time.
  Scheduler::DownloadAssetBundle("a", Note("a"), Low);
  Scheduler::DownloadAssetBundle("b", Note("b"), Normal);
  Scheduler::DownloadAssetBundle("c", Note("c"), Steal);
  // Lifts c from Steal to the front of the queue. The next line asks for less than b already has
  // and changes nothing, so b still comes before a.
  Scheduler::TryChangeDownloadPriority("c", MaxPriorityCount);
  Scheduler::TryChangeDownloadPriority("b", Steal);
  ASSERT_TRUE(WaitFor(3));
  EXPECT_THAT(heard, ElementsAre("c0", "b0", "a0"));
}

TEST_F(SchedulerTest, KeepsToItsLimits) {
  struct Case {
    const char* why;
    LoadPriority priority;
    int roleLevel;
    bool isFullScreen;
    int32_t size;
    int started;
  };
  // Each case queues 15 requests, more than the highest count expected, so the limit decides and
  // not the supply. Sync starts 12 at level 10 but 10 at level 9, where the total is lower. A file
  // of 12,000,000 bytes exceeds the limit of 10 MiB, 10,485,760, yet must still start, or it would
  // wait for ever.
  for (const Case& c :
       {Case{"idle time has one slot", Steal, 10, false, 1, 1}, Case{"the middle group", Normal, 10, false, 1, 6},
        Case{"important actors", SceneActorHigh, 10, false, 1, 8},
        Case{"the same behind a full-screen view", SceneActorHigh, 10, true, 1, 4},
        Case{"the sync group", Sync, 10, false, 1, 12}, Case{"a new player's total", Sync, 9, false, 1, 10},
        Case{"a file above the byte limit goes alone", Sync, 10, false, 12'000'000, 1}}) {
    GameFlags::roleLevel = c.roleLevel;
    GameFlags::isInFullScreenView = c.isFullScreen;
    QueueStalled(15, c.priority, c.size);
    Scheduler::Update();
    EXPECT_EQ(Scheduler::downloadingCount, c.started) << c.why;
    // The stalled transfers never end by themselves and would count against the next case.
    Scheduler::Clear();
    Scheduler::Initialize("");
  }
}

TEST_F(SchedulerTest, AnotherDownloaderSharesTheSlots) {
  // Takes the one slot that idle downloads have, on behalf of a downloader outside the scheduler.
  // The total stays at 1 while it is held, and a can start only after ReturnSlot.
  const std::optional<LimitCountGroup> slot = Scheduler::TryTakeSlot(Steal);
  Scheduler::DownloadAssetBundle("a", Note("a"), Steal);
  RunFrames(2);
  EXPECT_EQ(Scheduler::totaDownloadCount, 1);
  Scheduler::ReturnSlot(slot.value());
  EXPECT_TRUE(WaitFor(1));
  EXPECT_EQ(Scheduler::downloadingCount, 0);
}

TEST_F(SchedulerTest, IsCancelledOnlyWhenEveryRequesterHasWithdrawn) {
  Scheduler::DownloadAssetBundle("a", Note("mesh"), High, LoadRequester::MeshPool);
  Scheduler::DownloadAssetBundle("a", Note("scene"), High, LoadRequester::Scene);
  Scheduler::DownloadAssetBundle("b", Note("alone"), High, LoadRequester::MeshPool);
  Scheduler::CancleDownload("a", LoadRequester::MeshPool);
  Scheduler::CancleDownload("b", LoadRequester::MeshPool);
  ASSERT_TRUE(WaitFor(3));
  // The bundle b had a single requester, so it ends with 5, Cancel, and never reaches the server.
  // For a the scene still waits; its transfer goes on, and even the requester that withdrew gets
  // its answer.
  EXPECT_THAT(heard, ElementsAre("alone5", "mesh0", "scene0"));
  EXPECT_EQ(server.RequestCount("/b_"), 0);
}

TEST_F(SchedulerTest, ARequestMadeInACallbackIsReachedInTheSamePass) {
  Scheduler::DownloadAssetBundle(
      "a", [&](Archive*, LoadResult) { Scheduler::DownloadAssetBundle("a", Note("a"), Low); }, Low);
  Scheduler::CancleDownload("a", LoadRequester::Unknown);
  Scheduler::Update();
  EXPECT_EQ(Scheduler::downloadingCount, 1);
  EXPECT_TRUE(WaitFor(1));
}

TEST_F(SchedulerTest, ARestartFromACallbackDropsEveryoneElse) {
  const auto restart = [&](Archive*, LoadResult) {
    StopLoading();
    StartLoading();
    heard.push_back("restarted");
  };
  // These keep slots and bytes occupied at the moment of the restart, so the zeros at the end show
  // that the counts were reset and that no old transfer was subtracted afterwards.
  QueueStalled(2, Sync);
  QueueStalled(6, Low);
  Scheduler::DownloadAssetBundle("a", restart, High, LoadRequester::Scene);
  Scheduler::DownloadAssetBundle("a", Note("late"), High);
  ASSERT_TRUE(WaitFor(1));

  // A full fetch after the restart gives "late" and the stalled requests time to answer, which
  // they must not do.
  EXPECT_TRUE(Fetch("b").bundle);
  EXPECT_THAT(heard, ElementsAre("restarted"));
  EXPECT_EQ(Scheduler::downloadingCount, 0);
  EXPECT_EQ(Scheduler::downloadingByteSize, 0);
}

TEST_F(SchedulerTest, IdleDownloadsBringDependenciesAndKeepThemForAWhile) {
  ExpectLog("不要使用任何依赖");
  StopLoading();
  Boot({{"content/pictures/p.png", PngFile(2, 2)},
        {"content/user/s.asset.json", R"({"Sprite": {"texture": "p.png"}})"},
        {"content/packed/x.txt", "x"},
        {"packs.json", R"({"some": ["packed"]})"}});
  const auto note = [&](const std::string&, bool success) { heard.push_back(success ? "yes" : "no"); };

  // A bundle that comes in a pack is refused at once: false is returned and the callback hears
  // "no".
  EXPECT_FALSE(Scheduler::StealDownload("packed", true, note, 60));
  EXPECT_TRUE(Scheduler::StealDownload("user", true, note, 60));
  ASSERT_TRUE(WaitFor(2));
  // The bundle is loaded already, so nothing is started and false is returned, but the callback
  // still hears success.
  EXPECT_FALSE(Scheduler::StealDownload("user", true, note, 60));
  EXPECT_THAT(heard, ElementsAre("no", "yes", "yes"));

  // 59 and then 2 seconds step over the hold of 60. The dependency, pictures, is held as long as
  // user itself.
  RunFrames(1, 59);
  EXPECT_TRUE(WebGLBundleCache::IsExistsBundle("pictures"));
  RunFrames(1, 2);
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("pictures") || WebGLBundleCache::IsExistsBundle("user"));
}

}  // namespace
}  // namespace Quorvel
