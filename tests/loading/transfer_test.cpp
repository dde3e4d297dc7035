/*
 * Follows a download from the request through transfer, checks, cache file and unpacking to the
 * callback, against a local test server that fails on demand. The fixture publishes one bundle
 * that travels alone and two that share a pack, since the two kinds are tried and judged by
 * different rules. Tests set a fault, fetch, and compare the result with the server's request
 * count, the log and the data folder. Waits are passed by moving the clock. Restart ends a run but
 * leaves the data folder, which is how cached files meet a fresh start.
 */
#include "foundation/packs/pack_file.h"
#include "loading/download/load_cache.h"
#include "loading/download/update_url.h"
#include "loading/download/webgl_load.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/io/files.h"
#include "platform/objects/loop/time.h"
#include "tests/support/content/content_test.h"
#include "tests/support/content/unchecked_file.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using Fault = TestServer::Fault;

// The name of the pack without its version suffix; PublishedPath gives the full file name.
constexpr std::string_view kPack = "lzmas/pair_brotli";

class TransferTest : public ContentTest {
 protected:
  TransferTest() {
    // Many tests here cause these messages on purpose, and the fixture accepts them for all.
    for (const char* failure : {"下载失败", "does not match its checksum", "not a bundle", "ReadLzmaAndLoadAB Fail"})
      AllowLog(failure);
    Boot({{"content/single/a.txt", "single"},
          {"content/left/a.txt", "left"},
          {"content/right/a.txt", "right"},
          {"packs.json", R"({"pair": ["left", "right"]})"}});
  }

  void Restart(const std::string& backupUrl = {}) {
    // Loading stops before the server recovers and its requests are forgotten, so nothing from the
    // old run counts in the new one.
    StopLoading();
    server.Behave();
    server.ClearRequests();
    StartLoading(backupUrl);
  }
  bool IsCached(std::string_view name) const { return FileExists(dataFolder / PublishedPath(name)); }
};

TEST_F(TransferTest, AWarmStartDownloadsNothing) {
  // The first run needs two requests for three bundles, one for single and one for the pack. After
  // the restart the data folder serves them all.
  for (const int expectedRequests : {2, 0}) {
    for (const char* name : {"single", "left", "right"}) EXPECT_TRUE(Fetch(name, LoadPriority::Low).bundle) << name;
    EXPECT_EQ(server.RequestCount(), expectedRequests);
    Restart();
  }
}

TEST_F(TransferTest, ABadServerEndsInAResultAndLeavesNoFile) {
  struct Case {
    Fault fault;
    LoadResult result;
  };
  for (const auto [fault, result] :
       {Case{Fault::Refuse, LoadResult::BadError}, Case{Fault::NotFound, LoadResult::BadError},
        Case{Fault::ServerError, LoadResult::BadError}, Case{Fault::CutShort, LoadResult::BadError},
        Case{Fault::Truncated, LoadResult::BadError}, Case{Fault::Altered, LoadResult::ExceptionFile}}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // An empty name matches every file, so the pack fails as well.
    server.Fail("", fault);
    EXPECT_EQ(Fetch("single").result, result);
    // A round for a single file has 16 tries. All must be used up before the callback hears of the
    // failure.
    EXPECT_EQ(WebGLLoadUtility::totaDownloadCount, 16);
    // The pack reports BadError for each of these faults, even for altered bytes, where the single
    // file reports ExceptionFile.
    EXPECT_EQ(Fetch("left").result, LoadResult::BadError);
    EXPECT_FALSE(IsCached("single") || IsCached(kPack));
    EXPECT_EQ(WebGLLoadUtility::downloadingCount, 0);
    // A failed transfer that kept its receive buffer would show up here.
    EXPECT_LT(WebGLSharedBuffers::UsingBufferSize(), 4096) << "only the string pool keeps a buffer";
    Restart();
  }
}

TEST_F(TransferTest, ASoundBundleUnderAnothersNameIsRefused) {
  AllowLog("绕过缓存");
  AllowLog("跳过缓存");
  const std::string path = PublishedPath("single");
  const TempFolder other;
  // The text has the same length as the original, so the bundle has the same size, which is
  // asserted below. It also opens without trouble, and only the checksum can tell the two apart.
  ASSERT_TRUE(PackSources({{"content/single/a.txt", "SINGLE"}}, other.Path()));
  for (const auto& entry : std::filesystem::directory_iterator(other / "cdn")) {
    if (!entry.path().filename().string().starts_with("single_")) continue;
    ASSERT_EQ(entry.file_size(), FileSize(cdnFolder / path));
    server.Answer(path, *ReadTextFile(entry.path()));
  }
  // With the local cache and without it the bytes are checked on different paths. The result is
  // the same, but only the second path writes these two messages, one for each of its 16 tries.
  for (const bool isUseCache : {true, false}) {
    WebGLLoadCache::isUseCache = isUseCache;
    EXPECT_EQ(Fetch("single").result, LoadResult::ExceptionFile) << isUseCache;
    EXPECT_FALSE(IsCached("single"));
    EXPECT_EQ(CountLog("文件与校验和对不上"), isUseCache ? 0 : 16);
    EXPECT_EQ(CountLog("下载失败, 可能网络不好， "), isUseCache ? 0 : 16);
    Time::AdvanceClock(60);  // past the wait after a failed round
  }
}

TEST_F(TransferTest, AFileThatFailsAWholeRoundIsLeftAloneUntilItsWaitHasPassed) {
  server.Fail("", Fault::Truncated);
  EXPECT_EQ(Fetch("single").result, LoadResult::BadError);
  // The line that a search for failed transfers looks for comes first; why the bytes were of no use follows it.
  EXPECT_EQ(CountLog("下载失败, 可能网络不好， "), 16);
  EXPECT_EQ(CountLog(", 文件大小对不上"), 16);
  EXPECT_EQ(Fetch("left").result, LoadResult::BadError);

  // The first wait is a minute, the next two. A pack's members wait on their pack. A request that is held back hears
  // the failed round's result at once, and costs the server nothing.
  struct Step {
    double seconds;
    bool isHeldBack;
  };
  // The first round fails at 0. At 0 and 59 seconds requests are held back, at 60 a second round
  // runs. Its wait is twice as long, so 119 seconds later it is still closed and at 120 it opens.
  for (const auto [seconds, isHeldBack] :
       {Step{0, true}, Step{59, true}, Step{1, false}, Step{119, true}, Step{1, false}}) {
    SCOPED_TRACE(seconds);
    Time::AdvanceClock(seconds);
    server.ClearRequests();
    std::optional<LoadResult> heard;
    // Only left has failed so far, and right must still be held back, because the wait belongs to
    // the pack that both come in.
    WebGLLoadUtility::DownloadAssetBundle(
        "right", [&](Archive*, LoadResult result) { heard = result; }, LoadPriority::High);
    EXPECT_EQ(heard.has_value(), isHeldBack);
    EXPECT_EQ(Fetch("single").result, LoadResult::BadError);
    ASSERT_TRUE(RunUntil([&] { return heard.has_value(); }, kSecondsWhileWaiting));
    EXPECT_EQ(*heard, LoadResult::BadError);
    // Sixteen tries for single and two for the pack.
    EXPECT_EQ(server.RequestCount(), isHeldBack ? 0 : 16 + 2);
  }

  // What succeeds is used as usual, and the next failure waits a minute again.
  server.Behave();
  // The third failed round has left a longer wait than the two before it; 240 seconds get past it.
  Time::AdvanceClock(240);
  EXPECT_TRUE(Fetch("single").bundle);
  // Both the loaded bundle and its file must go, or the next fetch would never ask the server.
  WebGLBundleCache::ReleaseAssetBundle("single");
  WebGLLoadCache::DeleteCacheFile(PublishedPath("single"));
  server.Fail("", Fault::Truncated);
  EXPECT_EQ(Fetch("single").result, LoadResult::BadError);
  // Sixty seconds are enough again, so the success has reset the doubling.
  Time::AdvanceClock(60);
  server.ClearRequests();
  EXPECT_EQ(Fetch("single").result, LoadResult::BadError);
  EXPECT_EQ(server.RequestCount(), 16);
}

TEST_F(TransferTest, ADamagedPackSaysWhatWasWrongWithIt) {
  server.Fail(std::string(kPack), Fault::Altered);
  EXPECT_EQ(Fetch("left").result, LoadResult::BadError);
  EXPECT_EQ(server.RequestCount(kPack), 2) << "once on each content address";
  EXPECT_EQ(CountLog("下载失败, 可能网络不好， "), 1);
  EXPECT_EQ(CountLog(", 文件与校验和对不上"), 1) << "but the line says what was wrong";
}

TEST_F(TransferTest, FallsBackToTheBackupAndReturnsOnceThePrimaryAnswers) {
  TestServer backup(cdnFolder);
  // The fixture has already started without a backup address, so loading has to start again to
  // learn of it.
  Restart(backup.ContentUrl());
  server.Fail("", Fault::ServerError);

  EXPECT_TRUE(Fetch("single").bundle);
  // The primary address gets seven requests before the switch; the rest of the round goes to the
  // backup.
  EXPECT_EQ(server.RequestCount("single"), 7);
  EXPECT_EQ(WebGLUpdateUrl::curUpdateUrl, backup.ContentUrl());
  // A failure reported for the primary after the switch must not switch again, as that would lead
  // back to the broken server.
  WebGLUpdateUrl::SwitchUpdateUrl(server.ContentUrl() + "/a_late_failure");
  EXPECT_EQ(WebGLUpdateUrl::curUpdateUrl, backup.ContentUrl());

  server.Behave();
  // Eleven seconds are enough for the primary to be asked again. Its answer is awaited before the
  // address is compared.
  RunFrames(1, 11);
  EXPECT_TRUE(RunUntil([&] { return WebGLUpdateUrl::curUpdateUrl == server.ContentUrl(); }, kSecondsWhileWaiting));

  // Altered bytes from the primary do not end a pack's transfer. The other address gets one
  // request, and its sound copy is used.
  server.Fail("", Fault::Altered);
  EXPECT_TRUE(Fetch("left").bundle);
  EXPECT_EQ(backup.RequestCount("pair"), 1);
}

TEST_F(TransferTest, DamageThatNoChecksumCatchesStillFailsTheTransferAndLeavesNoFile) {
  for (const std::string_view name : {std::string_view("single"), kPack}) {
    // Publishes anew for each name, so that only one file at a time lacks a usable checksum.
    Publish(
        {{"content/single/a.txt", "single"}, {"content/left/a.txt", "left"}, {"packs.json", R"({"pair": ["left"]})"}});
    // The changed content has a version of its own, which must be set before Restart loads it.
    version = MakeUnchecked(cdnFolder, name);
    Restart();
    server.Fail("", Fault::Altered);
    // With no checksum to compare, the damage shows only on reading the file. Here the pack too
    // ends in ExceptionFile and not in BadError.
    EXPECT_EQ(Fetch(name == kPack ? "left" : name).result, LoadResult::ExceptionFile) << name;
    EXPECT_FALSE(IsCached(name));
  }
  // The last restart cleared the list, so these are the pack's requests alone, one on each
  // address.
  EXPECT_EQ(server.RequestCount("pair"), 2);
  EXPECT_EQ(CountLog("does not match its checksum"), 0);
}

TEST_F(TransferTest, AFileThatMatchesItsDigestButIsNoBundleIsGivenUpAtOnce) {
  AllowLog("读不出bundle");
  Publish({{"content/single/a.txt", "single"}});
  // The damage is made before publication, so the checksum agrees with the bytes and a further
  // download would bring the same ones. That is why the result is ErrorFile after one request,
  // whereas a mismatch uses the whole round.
  version = MakeSpoiltAtSource(cdnFolder, "single");
  for (const bool isUseCache : {true, false}) {
    Restart();
    WebGLLoadCache::isUseCache = isUseCache;
    EXPECT_EQ(Fetch("single").result, LoadResult::ErrorFile) << isUseCache;
    EXPECT_EQ(server.RequestCount("single"), 1) << "the same bytes would come back; " << isUseCache;
    EXPECT_FALSE(IsCached("single"));
  }
  EXPECT_EQ(CountLog("读不出bundle"), 2);
}

TEST_F(TransferTest, TriesAfterAFailureArePacedAndTheRoundStillEnds) {
  // Shortens the first wait, from which the later ones follow by doubling.
  WebGLLoadUtility::firstRetryWait = 0.1;
  server.Fail("", Fault::ServerError);
  std::optional<LoadResult> heard;
  WebGLLoadUtility::DownloadAssetBundle(
      "single", [&](Archive*, LoadResult result) { heard = result; }, LoadPriority::High);
  // Before tries 2 to 16 it waits 0.1, 0.2 and 0.4 s, and then 0.8 s each time.
  for (int tries = 1; tries < 16; ++tries) {
    // Both conditions are needed: the request is counted while its transfer may still be running,
    // and the wait begins only when that has failed.
    ASSERT_TRUE(
        RunUntil([&] { return server.RequestCount("single") == tries && WebGLLoadUtility::downloadingCount == 0; },
                 kSecondsWhileWaiting));
    // The exponent stops at 3: tries 1 to 4 give 0.1, 0.2, 0.4 and 0.8, and all later ones 0.8.
    const double wait = 0.1 * (1 << std::min(tries - 1, 3));
    // After nine tenths of the wait some frames run and must not send anything. The last tenth
    // then makes the next try due.
    Time::AdvanceClock(wait * 0.9);
    RunFrames(3, kSecondsWhileWaiting);
    ASSERT_EQ(server.RequestCount("single"), tries) << "too early for try " << tries + 1;
    Time::AdvanceClock(wait * 0.1);
  }
  ASSERT_TRUE(RunUntil([&] { return heard.has_value(); }, kSecondsWhileWaiting));
  EXPECT_EQ(*heard, LoadResult::BadError);
  EXPECT_EQ(server.RequestCount("single"), 16);
}

TEST_F(TransferTest, MembersOfAPackShareOneTransferAndOneSlot) {
  Archive* left = nullptr;
  WebGLLoadUtility::DownloadAssetBundle(
      "left", [&](Archive* got, LoadResult) { left = got; }, LoadPriority::Low);
  WebGLLoadUtility::DownloadAssetBundle(
      "right", [](Archive*, LoadResult) {}, LoadPriority::Low);
  WebGLLoadUtility::Update();
  // Two requests are waiting, but they need the same pack and take only one slot.
  EXPECT_EQ(WebGLLoadUtility::downloadingCount, 1);
  ASSERT_TRUE(RunUntil([&] { return left; }, kSecondsWhileWaiting));
  EXPECT_EQ(server.RequestCount(), 1);

  // The pack has been read, so a member that was unloaded since comes alone.
  WebGLBundleCache::ReleaseAssetBundle("left");
  WebGLBundleCache::ReleaseAssetBundle("left");
  EXPECT_TRUE(Fetch("left").bundle);
  EXPECT_EQ(server.RequestCount("/left_"), 1);
}

TEST_F(TransferTest, DamagedCopiesInTheDataFolderAreReplaced) {
  AllowLog("Write File Repeat");
  for (const bool keepsLength : {false, true}) {
    for (const std::string& path : {PublishedPath("single"), PublishedPath(kPack)}) {
      Bytes file = *ReadFile(cdnFolder / path);
      // Half a file is caught by its length. Overwriting everything after byte 20 keeps the length
      // and the start, so only a look at the content can reveal it.
      keepsLength ? std::fill(file.begin() + 20, file.end(), 0xFF) : file.resize(file.size() / 2);
      ASSERT_TRUE(WriteFile(dataFolder / path, file));
    }
    EXPECT_TRUE(Fetch("single").bundle);
    EXPECT_TRUE(Fetch("left").bundle);
    for (const std::string& path : {PublishedPath("single"), PublishedPath(kPack)}) {
      EXPECT_EQ(*ReadFile(dataFolder / path), *ReadFile(cdnFolder / path)) << path;
    }
    // Drops the loaded bundles, or the second turn would be answered from memory and never read
    // the damaged files.
    Restart();
  }
}

TEST_F(TransferTest, FilesShippedInThePackageAreNotDownloaded) {
  GameSources sources{{"content/single/a.txt", "single"}};
  const std::string path = PublishedPath("single");
  // The shipped copy lies under the name that the manifest asks for. Publishing the same bundle
  // text again leaves that name valid.
  sources["package/files/AssetBundle/" + path] = *ReadTextFile(cdnFolder / path);
  Publish(sources);
  Restart();
  EXPECT_TRUE(Fetch("single").bundle);
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(TransferTest, NoNameLeadsOutsideTheDataFolder) {
  ExpectLog("outside the data folder");
  // This path leads from the data folder to a file that really exists, so a refusal cannot be
  // mistaken for a missing file.
  const std::string outside = "../cdn/" + PublishedPath("single");
  const Bytes bundle = *ReadFile(cdnFolder / PublishedPath("single"));
  const auto size = static_cast<int32_t>(bundle.size());
  // The folder must exist, since a path that climbs out of a missing folder may not resolve at
  // all.
  std::filesystem::create_directories(dataFolder);

  EXPECT_EQ(WebGLLoadCache::TryGetCacheFilePath(outside), "");
  // Passes the checksum taken from the file name, the part after the last underscore, and the
  // right size. Only the place of the file is left as a reason to refuse.
  EXPECT_FALSE(WebGLLoadCache::TryReadCache("../cdn/single", outside.substr(outside.rfind('_') + 1), "", size));
  WebGLLoadCache::DeleteCacheFile(outside);
  EXPECT_TRUE(FileExists(cdnFolder / PublishedPath("single")));

  // Starts as success, so a callback that never comes fails the test too.
  LoadResult result = LoadResult::Succ;
  WebGLLoadCache::TryWriteCache(
      "../escaped", "x", "", size, bundle, [&](Archive*, LoadResult r) { result = r; }, true);
  WebGLLoadCache::TryCacheBytesToFile("../escaped_x", bundle);
  EXPECT_EQ(result, LoadResult::ErrorFile);
  EXPECT_FALSE(FileExists(folder / "escaped_x"));
}

TEST_F(TransferTest, BackgroundWritesAreSpreadOverPasses) {
  const Bytes bundle = *ReadFile(cdnFolder / PublishedPath("single"));
  int written = 0;
  for (int i = 0; i < 12; ++i) {
    // The numbers serve as checksums and give twelve different files. The last argument, false,
    // puts the write off to later passes.
    WebGLLoadCache::TryWriteCache(
        "copy", std::to_string(i), "", static_cast<int32_t>(bundle.size()), bundle,
        [&](Archive* got, LoadResult) { written += got != nullptr; }, false);
  }
  // The count is compared before each pass: nothing is written inside the calls, ten files in the
  // first pass and the other two in the second.
  for (const int expected : {0, 10, 12}) {
    EXPECT_EQ(written, expected);
    WebGLLoadCache::Update();
  }
}

TEST_F(TransferTest, PlainRequestsUseTheirTriesAndSurviveAStall) {
  std::vector<std::string> answers;
  const auto note = [&](bool success, const std::string& text) { answers.push_back(success ? text : "failed"); };
  const auto ask = [&](const std::string& url, int tries) {
    // The number is taken before the request, so an answer given inside the call counts as well.
    const size_t before = answers.size();
    WebGLLoadUtility::RequestGet(url, note, tries, 1);
    ASSERT_TRUE(RunUntil([&] { return answers.size() > before; }, kSecondsWhileWaiting));
  };
  server.Answer("/query", "secret");
  // Four requests go wrong in all, three with an error and one without an end. Eight tries are
  // enough to get past them, while a count of 0 reports failure.
  server.Fail("/query", Fault::ServerError, 3);
  server.Fail("/query", Fault::Stall, 1);
  ask(server.QueryUrl(), 0);
  ask(server.QueryUrl(), 8);
  EXPECT_THAT(answers, ElementsAre("failed", "secret"));
  EXPECT_FALSE(std::filesystem::exists(dataFolder)) << "only content is cached";
}

/// A mini-game host, whose file cache holds every bundle.
struct CachingHost : IWebGLLoad {
  using Name = std::string_view;

  bool IsExistABInWxCache(Name, Name) override { return true; }
  Archive* TryLoadABInWxCache(Name, Name, Name, bool, int32_t) override { return *Archive::Open(bundle); }
  // The copy is empty at first, so its size of 0 tells the caller that there is no decompressed
  // pack yet.
  std::optional<int32_t> IsExistLzmaDecompressInWxCache(Name) override { return static_cast<int32_t>(copy.size()); }
  int32_t TryLoadBytesInWxCache(Name, SharedBuffer& buffer) override {
    // Nothing checks the size here; the caller's buffer must have room for the whole pack.
    std::ranges::copy(pack, buffer.bytes.begin());
    return static_cast<int32_t>(pack.size());
  }
  int32_t TryLoadLzmaDecompressInWxCache(Name, SharedBuffer& buffer) override {
    ++copiesRead;
    // The end of the copied range less the start of the buffer is the number of bytes written.
    return static_cast<int32_t>(std::ranges::copy(copy, buffer.bytes.begin()).out - buffer.bytes.begin());
  }
  void WriteDecompressLzmaBytesInWxCache(Name, Name, const SharedBuffer& buffer) override {
    // Takes a copy, because the buffer stays the caller's and may be used for something else.
    copy = ToBytes(buffer.Span());
  }
  void UploadFile(const std::string&, const std::string&, const std::string&, UploadCallback) override {}
  std::string GetReportTitle() override { return {}; }

  Bytes bundle;
  Bytes pack;
  Bytes copy;
  int copiesRead = 0;
};

TEST_F(TransferTest, AHostsCacheServesTenUrgentBundlesAPassAndKeepsDecompressedPacks) {
  CachingHost host;
  host.bundle = *ReadFile(cdnFolder / PublishedPath("single"));
  WebGLLoadUtility::SetWebGlLoadInterface(&host);
  WebGLLoadCache::isUseCache = false;
  int served = 0;
  for (int i = 0; i < 12; ++i) {
    // Twelve different names, so that the requests do not merge.
    WebGLLoadUtility::ReqDownloadAssetBundle(
        std::to_string(i), "x", "", 1, "", [&](Archive*, LoadResult) { ++served; }, LoadPriority::WxSync,
        LoadRequester::Unknown);
  }
  // Ten are answered in the first pass and the last two in the next. None counts as a download, as
  // the server is never asked.
  for (const int expected : {10, 12}) {
    WebGLLoadUtility::Update();
    EXPECT_EQ(served, expected);
  }
  EXPECT_EQ(WebGLLoadUtility::totaDownloadCount, 0);

  const Bytes pack = *ReadFile(cdnFolder / PublishedPath(kPack));
  // The first reading unpacks the pack and hands the result to the host. The second takes that
  // copy, which raises the counter to 1.
  for (const int copiesRead : {0, 1}) {
    EXPECT_TRUE(WebGLLzmaBundles::ReadLzmaAndLoadAB(kPack, "x", WebGLSharedBuffers::Wrap(pack, "pack"), "path"));
    EXPECT_EQ(host.copiesRead, copiesRead);
  }
}

TEST_F(TransferTest, AHostsCopyOfAPackIsTakenOnlyIfItMatchesItsChecksum) {
  CachingHost host;
  WebGLLoadUtility::SetWebGlLoadInterface(&host);
  // The test asks for addresses under /StreamingAssets, so the download address is set to match
  // before the request.
  WebGLUpdateUrl::Init(server.Url("/StreamingAssets"), {}, nullptr);
  const std::string path = PublishedPath(kPack);
  host.pack = *ReadFile(cdnFolder / path);
  server.Answer(path, std::string(AsText(host.pack)));

  for (const int expectedRequests : {0, 1}) {
    Bytes received;
    const auto onPack = [&](bool, SharedBufferPtr buffer) {
      received = ToBytes(buffer->Span());
      // The callback owns the buffer it gets and has to give it back, after its bytes have been
      // copied out.
      WebGLSharedBuffers::Release(std::move(buffer), DestroyType::Immediate);
    };
    WebGLLoadUtility::RequestGetLzma(server.Url("/StreamingAssets/" + path), onPack, 1, 5, true);
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }, kSecondsWhileWaiting));
    EXPECT_EQ(received, *ReadFile(cdnFolder / path));
    EXPECT_EQ(server.RequestCount(), expectedRequests);
    // Flipping one bit of the host's pack leaves its length alone. In the second turn the checksum
    // no longer fits, so the pack comes from the server with one request.
    host.pack.back() ^= 1;
  }
}

TEST_F(TransferTest, WithoutTheLocalCacheAFailureIsJudgedByWhatArrived) {
  AllowLog("绕过缓存");
  AllowLog("跳过缓存");
  WebGLLoadCache::isUseCache = false;

  // Only the first answer is damaged, and the second try succeeds.
  server.Fail("single", Fault::Altered, 1);
  EXPECT_TRUE(Fetch("single").bundle);
  EXPECT_EQ(CountLog("?v="), 1) << "the second attempt goes round the host's cache";
  EXPECT_FALSE(IsCached("single"));
  WebGLBundleCache::ReleaseAssetBundle("single");

  // A sound bundle that twice has another size than the manifest says: more attempts would not help.
  std::optional<LoadResult> result;
  server.ClearRequests();
  // The checksum is the right one and only the size, 7, is wrong. Two tries that bring the same
  // sound bytes are taken as proof that the request is at fault, which gives ErrorFile.
  WebGLLoadUtility::ReqDownloadAssetBundle(
      "single", WebGLAssetBundleManifest::TryGetInfo("single")->md5, "", 7, "",
      [&](Archive*, LoadResult got) { result = got; }, LoadPriority::High, LoadRequester::Unknown);
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, kSecondsWhileWaiting));
  EXPECT_EQ(result, LoadResult::ErrorFile);
  EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(TransferTest, TheHostHearsTheDataAddressAndTheMarkerLiesAtTheTopOfTheGames) {
  std::vector<std::string> told;
  WebGLUpdateUrl::Init(server.Url("/game/x/StreamingAssets/Web/PC"), "http://backup/StreamingAssets/dxt",
                       [&](const std::string& address) { told.push_back(address); });
  // Reporting the current address as failed moves on to the backup, so the host hears a second
  // address. Each is cut before StreamingAssets: /game/x/StreamingAssets/Web/PC becomes /game/x/.
  WebGLUpdateUrl::SwitchUpdateUrl(WebGLUpdateUrl::curUpdateUrl);
  EXPECT_THAT(told, ElementsAre(server.Url("/game/x/"), "http://backup/"));
  RunFrames(1, 11);
  // The primary is asked again after a while through a marker file. It is looked for in /game/,
  // one folder above the /game/x/ that the host was told.
  EXPECT_TRUE(RunUntil([&] { return server.RequestCount("/game/SdkUse-NoDelete") > 0; }, kSecondsWhileWaiting));
}

}  // namespace
}  // namespace Quorvel
