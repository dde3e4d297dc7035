/*
 * Runs the texture, sprite and template pools against a test server that hands out small bundles,
 * and follows assets from request to unload. A request may have to wait for a bundle's download
 * and then for its turn to load, and a successful get adds a reference that the test must release.
 * An unheld asset goes only when its time to live is over and memory is short, so the tests move
 * both the clock and the memory state. Memory figures, open archives and waiting requests are
 * counted in statics that the pools share. The last test covers the resumable list sweep by
 * itself.
 */
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/loop/time.h"
#include "pools/core/sweep.h"
#include "tests/support/content/picture_pool_test.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

using Fault = TestServer::Fault;
using enum LoadPriority;
using testing::ElementsAre;

// More than the largest limit tested, which is 10, so a load count below 40 shows that a limit was
// at work.
constexpr int kManyCount = 40;
// Four by four pixels at four bytes each, 64 bytes.
constexpr int64_t kPictureBytes = 4 * 4 * 4;

// Adds a pool for templates to the picture pools of the base class, and a check that everything
// was given back. The content is laid out for the tests: "one" holds a single picture, "two" holds
// a second one that can stay unloaded, and the window shows a picture from another bundle.
class AssetPools : public PicturePoolTest {
 protected:
  AssetPools() {
    AllowLog("不要使用任何依赖");
    GameSources sources{
        {"content/one/a.png", PngFile(4, 4)},
        {"content/two/a.png", PngFile(4, 4)},
        {"content/two/b.png", PngFile(4, 4)},
        {"content/window/window.prefab.json",
         R"({"name": "Window", "components": {"RectTransform": {}, "RawImage": {"texture": "two/a.png"}}})"},
    };
    for (int i = 0; i < kManyCount; ++i) sources[fmt::format("content/many/{}.png", i)] = PngFile(1, 1);
    Boot(sources);
    templates.Initialize(ObjectTemplate::kType, {.isGameObject = true, .loadRequester = LoadRequester::PrefabPool});
    // Taken after the boot, so that bundles which the boot leaves open do not count as leftovers
    // later.
    restingBundleCount = WebGLBundleCache::totalAbCount;
  }
  ~AssetPools() override { templates.Destroy(); }

  void OnFrame() override {
    // The template pool belongs to this fixture, so it has to be updated here next to those of the
    // base class.
    PicturePoolTest::OnFrame();
    templates.Update();
  }

  // Asks again frame by frame, since a request returns null until its asset is loaded. The call
  // that succeeds takes one reference, which the caller has to release. The returned Ref does not
  // keep the asset alive; it turns false when the asset is destroyed, and the tests rely on that.
  static Ref<Asset> Get(WebGLAssetPools& from, std::string_view bundle, std::string_view name) {
    Ref<Asset> asset;
    EXPECT_TRUE(Await([&] { return bool(asset = from.TryGetOrLoadAsset(bundle, name, Normal, false)); }));
    return asset;
  }

  /// Short of memory, and with `seconds` gone by.
  static void Wait(int seconds) {
    MakeMemoryShort();
    RunFrames(seconds, 1);
  }

  // Both asset counts, the bytes, the archives and the two queues must be back at rest. The sprite
  // pool's own asset count is not part of this.
  void ExpectNothingLeft() const {
    EXPECT_EQ(pool.AssetCount() + templates.AssetCount(), 0);
    EXPECT_EQ(pool.AssetSize(), 0);
    EXPECT_EQ(WebGLMemory::graphicMem, 0);
    EXPECT_EQ(WebGLBundleCache::totalAbCount, restingBundleCount);
    EXPECT_EQ(WebGLAssetPools::totalPoolWaitDownloadCount, 0);
    EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount, 0);
  }

  // Refers to the texture pool inside the base class's textures, so a pool stopped and started
  // again is reached through the same name.
  WebGLAssetPools& pool = textures.pools;
  WebGLAssetPools templates;
  int restingBundleCount = 0;
};

TEST_F(AssetPools, SharesAnAssetAndUnloadsItOnlyWhenUnheldExpiredAndMemoryIsShort) {
  const Ref<Asset> texture = Get(pool, "one", "a.png");
  // A second request gives the same object and a second reference, and puts its bytes under the
  // tag it names.
  EXPECT_EQ(texture, pool.TryGetOrLoadAsset("one", "a.png", Normal, false, MemoryTag::SceneTexture));
  EXPECT_EQ(WebGLMemory::GetMemoryTagSize(MemoryTag::SceneTexture), kPictureBytes);
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("one")) << "all of it is loaded, so the archive is closed";

  // Two requests were made, so it takes two releases before the asset is unheld.
  pool.ReleaseAsset("one", "a.png");
  pool.ReleaseAsset("one", "a.png");
  // 500 seconds go by, far more than its life, yet it stays while memory is plentiful.
  RunFrames(5, 100);
  ASSERT_TRUE(texture) << "there is memory enough";

  pool.TryGetAsset("one", "a.png");
  Wait(500);
  ASSERT_TRUE(texture) << "it is held";
  pool.ReleaseAsset("one", "a.png");
  // The life counts from the last release: at 170 s it is still there, at 185 s it is past 180 and
  // goes.
  Wait(170);
  ASSERT_TRUE(texture) << "it has 180 seconds to live";
  Wait(15);
  EXPECT_FALSE(texture);
  EXPECT_EQ(WebGLMemory::GetMemoryTagSize(MemoryTag::SceneTexture), 0);
  ExpectNothingLeft();
  EXPECT_TRUE(Get(pool, "one", "a.png")) << "it can be had again";
}

// Both pictures are used and released in balance, one five times at intervals of six seconds, the
// other fifty times at one moment. The burst earns nothing, and that picture is gone at 200 s; the
// other outlives it, but not 330 s.
TEST_F(AssetPools, SpacedUsesEarnALongerLife) {
  const Ref<Asset> often = Get(pool, "two", "a.png");
  const Ref<Asset> inOneBurst = Get(pool, "two", "b.png");
  const auto use = [&](const char* name) {
    pool.TryGetAsset("two", name);
    pool.ReleaseAsset("two", name);
  };
  for (int i = 0; i < 5; ++i) {
    RunFrames(1, 6);
    use("a.png");
  }
  for (int i = 0; i < 50; ++i) use("b.png");
  // Gives back the references that Get took; the uses above have already returned theirs.
  pool.ReleaseAsset("two", "a.png");
  pool.ReleaseAsset("two", "b.png");

  Wait(200);
  EXPECT_TRUE(often);
  EXPECT_FALSE(inOneBurst);
  Wait(130);
  EXPECT_FALSE(often);
}

TEST_F(AssetPools, AnUnheldAssetGoesOnceTheMemoryStateAllowsItNotOnlyWhenItsLifeRunsOut) {
  const Ref<Asset> refused = Get(pool, "one", "a.png");
  const Ref<Asset> warm = Get(pool, "two", "a.png");
  const Ref<Asset> cold = Get(pool, "two", "b.png");
  // Each now has one reference more, and its bytes under the tag.
  ASSERT_EQ(pool.TryGetOrLoadAsset("two", "a.png", Normal, false, MemoryTag::SceneTexture), warm);
  ASSERT_EQ(pool.TryGetOrLoadAsset("two", "b.png", Normal, false, MemoryTag::SceneMesh), cold);
  // Its life runs out during the next 400 seconds, but with memory enough it stays. Once memory is
  // short it goes within three frames, without a new wait.
  pool.ReleaseAsset("one", "a.png");
  RunFrames(400, 1);
  ASSERT_TRUE(refused) << "there is memory enough";

  // Two releases for each picture, one for Get and one for the tagged request, which leaves both
  // at 0.
  for (const char* name : {"a.png", "b.png", "a.png", "b.png"}) pool.ReleaseAsset("two", name);
  MakeMemoryShort();
  RunFrames(3, 1);
  EXPECT_FALSE(refused) << "memory is short now";
  RunFrames(50, 1);
  ASSERT_TRUE(warm && cold) << "young";
  // The size of 0 applies to SceneTexture, the tag of the first picture; the second is under
  // SceneMesh, whose size is not exceeded. By the check 3 + 50 + 11 = 64 seconds have passed, more
  // than the minute that is left to a picture over its size.
  WebGLMemory::SetMemoryTagWarmingSizeMbs(0, 1000, 1000, 1000, 1000, 1000);
  RunFrames(11, 1);
  EXPECT_FALSE(warm) << "its tag is over its size, which leaves it a minute";
  EXPECT_TRUE(cold);
  ExpectLog("引用小于0");
  pool.TryGetAsset("two", "b.png");
  pool.ReleaseAsset("two", "b.png");
  pool.ReleaseAsset("two", "b.png");
  // One get and two releases bring the count from 0 to -1. The next get raises it only to 0, and
  // still the asset counts as held, so a count of 0 alone must not be taken as leave to unload.
  EXPECT_EQ(pool.GetRefCount("two", "b.png"), -1);
  EXPECT_TRUE(pool.TryGetAsset("two", "b.png"));
  LetEverythingExpire();
  EXPECT_TRUE(cold) << "whatever the count says, it is held until its next release";
  pool.ReleaseAsset("two", "b.png");
  LetEverythingExpire();
  EXPECT_FALSE(cold) << "a release too many still lets it go";
  ExpectNothingLeft();
}

// The report counts the records that the pool may still unload some day, held ones too.
TEST_F(AssetPools, AnAssetDestroyedElsewhereIsReportedWithTheRecordsThatAreLeft) {
  const Ref<Asset> gone = Get(pool, "two", "a.png");
  Get(pool, "two", "b.png");
  Get(pool, "one", "a.png");
  pool.ReleaseAsset("two", "a.png");
  // The picture was released first, so the pool comes to unload it and finds the object already
  // gone. The 2 in the expected line stands for the other two pictures, which are still held.
  DestroyImmediate(gone);
  ExpectLog("UpdateUnloadAsset, 资源已被其他地方释放或者加载失败？: two 2 a.png");
  LetEverythingExpire();
  EXPECT_EQ(pool.AssetCount(), 2);
  pool.ReleaseAsset("two", "b.png");
  pool.ReleaseAsset("one", "a.png");
  LetEverythingExpire();
  ExpectNothingLeft();
}

// Requests more than the limits allow and counts what is loaded after a single frame. Several
// priorities take turns by i % size, so a case with two gives 20 requests to each.
TEST_F(AssetPools, KeepsToTheBudgetOfAFrame) {
  struct Case {
    const char* why;
    std::vector<LoadPriority> priorities;
    int loads;
    bool isFullScreen = false;
    bool isLimited = true;
  };
  // The bundle is fetched beforehand, so the requests wait for their turn to load and not for a
  // download.
  ASSERT_TRUE(Fetch("many").bundle);
  for (const Case& c : {Case{"one group", {Normal}, 5}, Case{"the pool's total", {Normal, UIRawImage}, 10},
                        Case{"behind a full-screen view", {SceneActorHigh}, 3, true},
                        Case{"exempt", {Sync}, kManyCount}, Case{"loading view", {Low}, kManyCount, false, false}}) {
    // Assets of the case before would count in AssetCount, so the pools start empty for each case.
    StopPools();
    StartPools();
    GameFlags::isInFullScreenView = c.isFullScreen;
    WebGLAssetPools::isUseBudgetLimit = c.isLimited;
    for (int i = 0; i < kManyCount; ++i) {
      pool.TryLoadAsset("many", fmt::format("{}.png", i), c.priorities[i % c.priorities.size()], false);
    }
    RunFrames(1);
    EXPECT_EQ(pool.AssetCount(), c.loads) << c.why;
  }
}

// A pool's own setting says which group's limit each priority counts against, on an open screen and behind a
// full-screen view.
TEST_F(AssetPools, TakesThePrioritiesGroupsFromItsSetting) {
  ASSERT_TRUE(Fetch("many").bundle);
  WebGLAssetPools::Setting setting;
  // By default this priority loads 5 in a frame, as the test above shows. Counted against Steal it
  // gets 1, and against High behind a full-screen view it gets 7, so both numbers differ from the
  // default.
  setting.inLimitCountGroups[static_cast<size_t>(Normal)] = LimitCountGroup::Steal;
  setting.inLimitCountGroupsOnFullUI[static_cast<size_t>(Normal)] = LimitCountGroup::High;
  for (const auto& [isFullScreen, loads] : {std::pair{false, 1}, std::pair{true, 7}}) {
    StopPools();
    StartPools();
    // The restarted pool is destroyed and set up once more, this time with the setting under test.
    pool.Destroy();
    pool.Initialize(Texture::kType, setting);
    GameFlags::isInFullScreenView = isFullScreen;
    for (int i = 0; i < kManyCount; ++i) pool.TryLoadAsset("many", fmt::format("{}.png", i), Normal, false);
    RunFrames(1);
    EXPECT_EQ(pool.AssetCount(), loads) << isFullScreen;
  }
  // The flag is static and would otherwise stay as the last case set it.
  GameFlags::isInFullScreenView = false;
}

TEST_F(AssetPools, AnUrgentRequestIsServedInsideTheCallEvenIfItWasQueuedAsAnIdleOne) {
  ASSERT_TRUE(Fetch("two").bundle);
  // The bundle is there, but a request of this priority is only queued and returns null. The
  // urgent one then loads the asset within its own call, and the count of 0 shows that the queued
  // request is settled with it.
  EXPECT_FALSE(pool.TryGetOrLoadAsset("two", "a.png", Steal, false));
  EXPECT_TRUE(pool.TryGetOrLoadAsset("two", "a.png", Sync, false));
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount, 0);
}

TEST_F(AssetPools, AMissingOrDamagedAssetFailsOnlyItsOwnRequest) {
  ExpectLog("UpdateLoadAsset 加载失败 one, nothing.png");
  ExpectLog("two");  // a bundle that the manifest lacks fails without a line
  server.Fail("/two_", Fault::Altered);
  // Three ways to fail: a name that its good bundle lacks, a bundle that the manifest lacks, and a
  // bundle whose bytes arrive altered.
  const std::pair<const char*, const char*> doomed[] = {{"one", "nothing.png"}, {"nowhere", "a.png"}, {"two", "a.png"}};
  // First, so that the bundle's last good asset is loaded while the missing one still waits.
  pool.TryLoadAsset("one", "a.png", High, false);
  for (const auto& [bundle, name] : doomed) pool.TryLoadAsset(bundle, name, Normal, false);
  for (const auto& [bundle, name] : doomed) {
    EXPECT_TRUE(RunUntil([&] { return pool.IsLoadAssetFail(bundle, name); })) << bundle;
  }
  EXPECT_TRUE(pool.IsExistsAsset("one", "a.png"));
  EXPECT_FALSE(pool.IsLoadAssetFail("one", "a.png"));

  server.Behave();
  // The last argument asks for a retry; a good server alone does not clear the recorded failure.
  // The successful call also takes a reference, which the next line returns.
  ASSERT_TRUE(RunUntil([&] { return pool.TryGetOrLoadAsset("two", "a.png", Normal, true); })) << "asked to retry";
  pool.ReleaseAsset("two", "a.png");
  for (const auto& [bundle, name] : doomed) pool.TryCancleLoadAsset(bundle, name);
  // The good picture needs no release, because TryLoadAsset, unlike TryGetOrLoadAsset, takes no
  // reference.
  LetEverythingExpire();
  ExpectNothingLeft();
  EXPECT_TRUE(pool.IsLoadAssetFail("one", "nothing.png")) << "the failure is remembered, but holds no archive";
}

TEST_F(AssetPools, RetriesAFailedTransferByItselfUpToItsLimit) {
  AllowLog("one");
  AllowLog("two");
  ExpectLog("UpdateDownloading 下载失败 two 2");
  // Replaces the setting that the pool started with, to allow two retries.
  pool.Initialize(Texture::kType, {.maxDownloadRetryCount = 2});
  server.Fail("/one_", Fault::ServerError);
  server.Fail("/two_", Fault::ServerError);
  pool.TryLoadAsset("one", "a.png", Normal, false);
  ASSERT_TRUE(RunUntil([&] { return pool.IsLoadAssetFail("one", "a.png"); }));

  server.Behave();
  Time::AdvanceClock(60);  // past the wait that a file sits out after a failed round
  // Behave has lifted both faults, so the one for this bundle is set again. The first bundle now
  // recovers without a new request, while the second goes on failing and must not hold it up.
  server.Fail("/two_", Fault::ServerError);
  pool.TryLoadAsset("two", "a.png", High, false);
  EXPECT_TRUE(RunUntil([&] { return pool.IsExistsAsset("one", "a.png") && CountLog("下载失败 two 2") > 0; }));
  // Withdraws the request that cannot succeed, since it would still count as waiting in the check
  // below.
  pool.TryCancleLoadAsset("two", "a.png");
  LetEverythingExpire();
  ExpectNothingLeft();
}

TEST_F(AssetPools, ADownloadThatNobodyWaitsForAnyMoreLeavesNothingBehind) {
  for (const auto& [bundle, byRestart] : {std::pair{"one", false}, {"two", true}}) {
    pool.TryLoadAsset(bundle, "a.png", Sync, false);
    // Starts the transfer by hand, without a frame, so that it is surely under way when the
    // request is cancelled or the pools are restarted.
    WebGLLoadUtility::Update();
    ASSERT_EQ(WebGLLoadUtility::downloadingCount, 1);
    byRestart ? (StopPools(), StartPools()) : pool.TryCancleLoadAsset(bundle, "a.png");
    // The transfer is allowed to finish; its late arrival must neither open an archive for good
    // nor create a record.
    ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
    ExpectNothingLeft();
  }
}

TEST_F(AssetPools, ATemplateKeepsWhatItDependsOn) {
  const Ref<Asset> window = Get(templates, "window", "window.prefab");
  const Ref<Texture> shown = Cast<ObjectTemplate>(window.Get())->Root()->GetComponent<RawImage>()->GetTexture();
  ASSERT_TRUE(shown);
  // The texture pool hands out the very object that the template shows, not a second copy. This
  // get takes a reference, which is released right after, so only the template still needs the
  // texture.
  EXPECT_EQ(Get(pool, "two", "a.png").Get(), shown.Get());
  pool.ReleaseAsset("two", "a.png");
  LetEverythingExpire();
  EXPECT_EQ(pool.AssetCount(), 0);
  EXPECT_TRUE(shown) << "the texture pool has let it go, but the template shows it";

  // With the template gone nothing needs the texture any more, so both are unloaded.
  templates.ReleaseAsset("window", "window.prefab");
  LetEverythingExpire();
  EXPECT_FALSE(window);
  EXPECT_FALSE(shown);
  ExpectNothingLeft();
}

TEST_F(AssetPools, APictureLivesWhileItsTextureOrItsSpriteIsHeld) {
  const Ref<Asset> texture = Get(pool, "two", "a.png");
  const Ref<Asset> sprite = Get(sprites.pools, "two", "a.png");
  // The texture pool's only reference is returned, but the sprite still uses the texture and keeps
  // it loaded.
  pool.ReleaseAsset("two", "a.png");
  LetEverythingExpire();
  EXPECT_EQ(Cast<Sprite>(sprite.Get())->GetTexture(), texture.Get());
  EXPECT_TRUE(texture);

  sprites.ReleaseSprite("two", "a.png");
  LetEverythingExpire();
  EXPECT_FALSE(sprite);
  EXPECT_FALSE(texture);
}

// The archive of "two" stays open after the first picture because the second is not loaded yet.
// Unused, it is still open after 58 seconds and closed after 62. Closing it does not unload the
// picture already taken from it, and the next request opens it again.
TEST_F(AssetPools, ALowMemoryDeviceClosesAnIdleArchiveAndReopensItForTheNextAsset) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  const Ref<Asset> first = Get(pool, "two", "a.png");
  RunFrames(58, 1);
  EXPECT_TRUE(WebGLBundleCache::IsExistsBundle("two"));
  RunFrames(4, 1);
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("two"));
  EXPECT_TRUE(Get(pool, "two", "b.png"));
  EXPECT_TRUE(first);

  StopPools();
  EXPECT_FALSE(first) << "no archive is left to take it along";
}

// No position is passed in, so a sweep has to find by itself where the last one stopped. Each
// visit costs 1 against a limit of 1, and a sweep ends after its second visit.
TEST(Sweep, GoesOnWhereItStoppedEvenIfThatValueIsGone) {
  RLinkedList<int> list;
  for (int value = 1; value <= 6; ++value) list.AddLast(value);
  const auto sweep = [&](int stopAt = 0) {
    std::vector<int> visited;
    // A stopAt of 0 matches no value in the list, so by default only the limit ends the sweep.
    Sweep(list, 1, [&](int value) { return visited.emplace_back(value) == stopAt ? kEndOfSweep : 1; });
    return visited;
  };
  EXPECT_THAT(sweep(), ElementsAre(1, 2));
  // 3 is next in line when it is removed, and the sweep goes on with 4 instead of starting over.
  // There kEndOfSweep ends it after one visit, so the next one takes 5 and 6. Having reached the
  // end of the list, a sweep does not wrap round; the following call begins again at 1.
  list.RemoveValue(3);
  EXPECT_THAT(sweep(4), ElementsAre(4));
  EXPECT_THAT(sweep(), ElementsAre(5, 6));
  EXPECT_THAT(sweep(), ElementsAre(1, 2));
}

}  // namespace
}  // namespace Quorvel
