/*
 * Starts the client against a local test server and checks the start-up load, from the query
 * answer to the loading screen. Most cases shape the JSON answer with Answer and Versions, start a
 * load, and then compare the text from AwaitLoad, the server's request log or parts of the screen.
 * Options, files and server answers have to be in place before Start or Boot, because the load
 * reads them as it runs.
 */
#include "app/startup/query_answer.h"
#include "foundation/text/text_edit.h"
#include "loading/player_prefs.h"
#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/digests.h"
#include "platform/io/files.h"
#include "platform/io/http/url.h"
#include "tests/app/client_fixture.h"
#include "tests/support/content/simulated_host.h"
#include "velmora/tables/ui_name_table.h"
#include "widgets/controls/slider.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

using Fault = TestServer::Fault;
using testing::ElementsAre;
using testing::HasSubstr;

class LoaderTest : public ClientTest {
 protected:
  // Both arguments are pasted in as raw JSON: parameters follows report_url, so it has to be empty
  // or begin with a comma, and versionInfo is the inside of version_info without its braces.
  std::string Answer(std::string_view parameters, std::string_view versionInfo) const {
    return fmt::format(R"({{"param_list":{{"update_url":"{}","report_url":"{}"{}}},"version_info":{{{}}}}})",
                       ReplaceAll(server.ContentUrl(), "/", "\\/"), server.ReportUrl(), parameters, versionInfo);
  }

  static std::string Versions(std::string_view list) {
    return fmt::format(R"("assets_info":{{"version":"{}"}})", list);
  }

  // Pack has to run first, since version.txt is read from the folder it fills.
  std::string PackedVersions() {
    game.Pack();
    return Versions(*ReadTextFile(game.Cdn() / "version.txt"));
  }

  std::string LoadWithAnswer(std::string answer) {
    server.Behave();
    server.Answer("/query", std::move(answer));
    Start();
    return AwaitLoad();
  }

  // Finds the widget through the screen's name table, not by its path. Nothing is checked for
  // null, so the loading screen has to exist and the name has to lead to an object with a T.
  template <class T>
  static T& ScreenPart(std::string_view name) {
    auto* names = SceneObject::Find("GameRoot/UILayer/Loading")->GetComponent<Velmora::UINameTable>();
    return *names->Find(name)->GetComponent<T>();
  }
};

TEST_F(LoaderTest, AnAnswerThatCannotBeUsedGivesThePlayerAReason) {
  AllowLog("");
  const std::string contact = "Trạng thái thiết bị bất thường, vui lòng liên hệ CSKH để được xử lý.";
  // A blocked login names the ip if there is one. With an empty ip the contact text is used,
  // followed by the device, and without msg it stands alone. An answer without update_url is
  // quoted whole in the reason.
  const std::pair<std::string, std::string> cases[] = {
      {"<html>", "Phân giải Query thất bại"},
      {"[]", "Phân giải Query thất bại"},
      {R"({"ret":"login block","msg":{"ip":"1.2.3.4"}})", "Trạng thái IP hiện tại bất thường:1.2.3.4"},
      {R"({"ret":"login block","msg":{"ip":"","device":"d7"}})", contact + " Mã thiết bị:d7"},
      {R"({"ret":"login block"})", contact},
      {R"({"param_list":{}})", R"(Lấy URL cập nhật thất bại:{"param_list":{}})"},
      {Answer("", Versions("1.2.3")), "version is Invalid: 1.2.3"},
  };
  for (const auto& [answer, reason] : cases) {
    EXPECT_EQ(LoadWithAnswer(answer), reason);
    EXPECT_EQ(ScreenPart<Text>("box_content").GetText(), reason);
    EXPECT_TRUE(ScreenPart<Text>("box_content").IsActiveAndEnabled());
  }
}

TEST_F(LoaderTest, EachKindOfBuildTakesItsOwnVersionAndFolder) {
  AllowLog("");
  SimulatedHost page(SimulatedHost::Seam::Page);
  page.answers["GetPlatformName"] = "windows";
  using enum WebGLPlatType;
  // The part before the underscore goes into the file name: from a|b_2|c_3 Windows takes a, Kwai
  // and Weixin take b, and WebGL 2 takes c, or the first entry if there is just one. Weixin also
  // reads from the dxt folder. An empty list sends the load to version.txt, where Weixin takes 3.3
  // and Kwai 3.2.
  const struct {
    WebGLPlatType host;
    bool isWebGL2;
    const char* list;
    const char* firstFile;
  } cases[] = {
      {Windows, false, "a|b_2|c_3", "/cdn/lzmas/initcfg_brotli_a"},
      {Kwai, false, "a|b_2|c_3", "/cdn/lzmas/initcfg_brotli_b"},
      {Weixin, false, "a|b_2|c_3", "/cdn/dxt/lzmas/initcfg_brotli_b"},
      {Weixin, false, "", "/cdn/dxt/lzmas/initcfg_brotli_3.3"},
      {Kwai, false, "", "/cdn/lzmas/initcfg_brotli_3.2"},
      {Windows, true, "a|b_2|c_3", "/cdn/lzmas/initcfg_brotli_c"},
      {Windows, true, "a_1", "/cdn/lzmas/initcfg_brotli_a"},
  };
  for (const auto& [host, isWebGL2, list, firstFile] : cases) {
    // Nothing in the loop switches WebGL 2 off again, so the rows that use it have to stay last.
    if (isWebGL2) game.Configure(R"({"isUseWebGL2": true})");
    options.host = host;
    server.Behave();
    server.ClearRequests();
    server.Answer("/query", Answer("", Versions(list)));
    server.Answer("version.txt", "3.2_a|3.3_b");
    Start();
    AwaitLoad();
    EXPECT_EQ(server.Requests("initcfg").at(0).path, firstFile) << ToString(host) << " with " << list;
  }
  EXPECT_EQ(QueryAnswer::UpdateUrlFormat("https://c/Web/", false, false), "https://c/Web/PC");
  EXPECT_EQ(QueryAnswer::UpdateUrlFormat("https://c/Web", false, true), "https://c/Web/Mobile");
  EXPECT_EQ(QueryAnswer::UpdateUrlFormat("https://c/Web/", true, true), "https://c/Web/dxt");
}

TEST_F(LoaderTest, AnOverrideAddressIsAskedForItsOwnVersion) {
  // The second server delivers the same folder under another address, so the request counts tell
  // which address was used.
  TestServer other(game.Cdn());
  game.Configure(fmt::format(R"({{"overrideUpdateUrl": "{}"}})", other.ContentUrl()));
  ExpectLog("OverrideUpdateUrl");
  ExpectLog("LoadVersionTxt");
  EXPECT_EQ(LoadWithAnswer(Answer("", Versions("stale_1"))), "started");
  EXPECT_EQ(other.RequestCount("version.txt"), 1);
  EXPECT_EQ(server.RequestCount("/cdn"), 0);
}

TEST_F(LoaderTest, QueryAddressesAreTriedInOrderWithLastTimesFallbacksFirst) {
  // Nothing is set up to answer /first, so the first load goes on to the second address in the
  // list. Its answer brings a fallback address, which is kept for the next start.
  options.queryUrl = server.Url("/first") + "," + server.QueryUrl();
  const std::string fallback = fmt::format(R"(,"fallback_url":["{}"])", server.Url("/saved"));
  ASSERT_EQ(LoadWithAnswer(Answer(fallback, PackedVersions())), "started");

  server.ClearRequests();
  Boot();
  std::vector<std::string> paths;
  for (const Serve::Request& request : server.Requests()) {
    if (request.method == "GET" && (paths.empty() || paths.back() != request.path)) paths.push_back(request.path);
  }
  // Cuts off the downloads that follow the query. With fewer than three paths, resize adds empty
  // strings and the comparison fails without reading past the end.
  paths.resize(3);
  EXPECT_THAT(paths, ElementsAre("/saved", "/first", "/query"));
}

TEST_F(LoaderTest, AnAuditAddressIsTheOnlyOneAskedAndItsAnswerIsUnscrambled) {
  game.Configure(R"({"auditKey": "AB"})");
  options.queryUrl = server.QueryUrl() + "," + server.Url("/audit?plat={{plat}}");
  // The answer is percent-encoded and then XORed with the key, whose letters take turns. Its
  // opening brace becomes %7B, so % (0x25) with A (0x41) gives d, and 7 (0x37) with B (0x42) gives
  // u.
  std::string scrambled = PercentEncode(Answer("", PackedVersions()));
  for (size_t i = 0; i < scrambled.size(); ++i) scrambled[i] ^= "AB"[i % 2];
  // The prefix is added after the XOR, so it stays readable and the first key letter falls on the
  // first character of the answer.
  server.Answer("/audit", EncodeBase64(AsBytes("2xy" + scrambled)));
  Boot();
  EXPECT_EQ(server.Requests("/audit").at(0).query, "plat=dev");

  AllowLog("");
  server.Fail("/audit", Fault::NotFound);
  Start();
  EXPECT_EQ(AwaitLoad(), "Kết nối server thất bại");
  EXPECT_EQ(server.RequestCount("/query"), 0);
}

TEST_F(LoaderTest, ANewerPackageIsHandedToTheDeviceAndEndsTheLoad) {
  SimulatedHost android(SimulatedHost::Seam::Android);
  game.Configure(R"({"appVersion": "1.0.9"})");
  const auto offer = [&](std::string_view fields) {
    return Answer(R"(,"switch_list":{"update_package":true})",
                  fmt::format(R"({},"package_info":{{{}}})", PackedVersions(), fields));
  };
  const std::string newer = offer(R"("version":"1.0.10","url":"https:\/\/a","md5":"m","size":12.7,"desc":"a \"b\"")");

  // Versions are compared as numbers without their dots: 1.1 gives 11, below the 109 of 1.0.9,
  // while 1.0.10 gives 1010.
  EXPECT_EQ(LoadWithAnswer(offer(R"("version":"1.1")")), "started") << "11 is less than 109";
  EXPECT_EQ(LoadWithAnswer(offer(R"("version":"1.0.10")")), "started");
  ExpectLog("Upgrade APK Error");
  // The simulated device has no answer set for UpdateApk yet, which fails the load.
  EXPECT_EQ(LoadWithAnswer(newer), "Cập nhật gói cài đặt thất bại");
  ExpectLog("【游戏启动失败】");
  EXPECT_EQ(android.CallsOf("UpdateApk").at(0).args.at(0).AsString(),
            R"({"ApkUrl":"https:\/\/a","ApkMD5":"m","ApkVersion":"1.0.10","ApkName":"","ApkDesc":"a \"b\"",)"
            R"("ApkSize":12,"Msg":"","ClearCache":false})");

  android.answers["UpdateApk"] = true;
  Start();
  // Once the device accepts, this load is not to reach the game, so the second call to the device
  // is awaited instead of a result.
  ASSERT_TRUE(RunUntil([&] { return android.CallsOf("UpdateApk").size() == 2; }));
  RunFrames(10);
  EXPECT_EQ(CountLog("LoadInitCfg, Start"), 2) << "only in the two loads that started";
  // The client has to go before android, a local that is destroyed earlier than the fixture's
  // members.
  client.reset();
}

TEST_F(LoaderTest, WaitsForWhatTheHostPageIsAlreadyFetching) {
  options.host = WebGLPlatType::Weixin;
  // With these flags set, the client waits for the page to deliver the query answer and the first
  // packs instead of asking for them itself.
  options.settings = {{"JS_START_REQUIRE_QUERY_FLAG_KEY", "1"}, {"PRELOAD_ASSET_START_FLAG_KEY", "1"}};
  const std::string answer = Answer("", PackedVersions());
  Start();
  RunFrames(20);
  EXPECT_EQ(CountLog("RequestQueryUrl, Start"), 0);

  // The answer gets the load past the query but not into the packs, which wait for end flags of
  // their own.
  WebGLPlayerPrefs::SetString("PRELOAD_QUERY_DATA_CACHE_KEY", answer);
  RunFrames(20);
  EXPECT_TRUE(Root().GetQueryContentTab());
  EXPECT_EQ(CountLog("LoadInitCfg, Start"), 0);

  for (const char* pack : {"INIT_CFG", "INIT_RES", "LUA_LOGIN"}) {
    WebGLPlayerPrefs::SetInt(fmt::format("PRELOAD_{}_END_FLAG_KEY", pack), 1);
  }
  EXPECT_EQ(AwaitLoad(), "started");
  EXPECT_EQ(server.RequestCount("/query"), 0);
  Root().Restart();
  EXPECT_FALSE(WebGLPlayerPrefs::HasKey("JS_START_REQUIRE_QUERY_FLAG_KEY"));
}

TEST_F(LoaderTest, StepsAreReportedAndShownAsOnePercentage) {
  game.Write("scripts/login/startup.lua", "");
  server.Fail("initres", Fault::Stall, 1);
  Start();
  EXPECT_EQ(ScreenPart<Text>("ProgressTxt").GetText(), "0%");
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount("initres") == 1; }));
  RunFrames(110);
  EXPECT_THAT(ScreenPart<Text>("ProgressTxt").GetText(), HasSubstr("(42%)"));

  // A restart in the middle of a download.
  const Ref<GameRoot> first = &Root();
  Root().Restart();
  // The Ref turns false once the old root is destroyed. Without waiting for that, the progress
  // could be read while the old root is still there.
  ASSERT_TRUE(RunUntil([&] { return !first && GameRoot::Instance() && Root().IsLuaStateOpening(); }));
  EXPECT_THAT(ScreenPart<Text>("ProgressTxt").GetText(), HasSubstr("(70%)"));
  EXPECT_FLOAT_EQ(ScreenPart<Slider>("Slider").GetValue(), 0.7f);

  // Reports arrive over time and a restart may repeat steps, so a set gathers them, dropping
  // repeats and sorting what is left. The step is the field at index 10 of the tab-separated body.
  std::set<std::string> steps;
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& report : server.Requests("/report")) steps.insert(Split(PercentDecode(report.body), '\t').at(10));
    return steps.size() == 5;
  }));
  EXPECT_THAT(steps, ElementsAre("9000", "9005", "9007", "9008", "9010"));
}

TEST_F(LoaderTest, AChannelsOwnPictureReplacesTheBackgroundOnceItArrives) {
  game.Configure(R"({"needSDK": true})");
  game.Pack();
  ASSERT_TRUE(WriteTextFile(game.Package() / "file_list.txt", "AgentAssets/loading_bg.png\n"));
  const std::filesystem::path file = game.Package() / "AgentAssets/loading_bg.png";
  const auto isOwnShown = [] { return ScreenPart<RawImage>("BackgroundURL").IsActiveAndEnabled(); };

  AllowLog("");  // With no query service the start itself fails, which is not what this is about.

  // A file that is not there, and one that is not a picture, leave the background up.
  for (const bool isThere : {false, true}) {
    const std::string why = isThere ? "for RawIamge is not a image." : "loading_bg.png";
    ExpectLog(why);
    if (isThere) {
      ASSERT_TRUE(WriteTextFile(file, "not a picture"));
    } else {
      std::filesystem::remove(file);
    }
    Start();
    // The failure is logged some frames after Start. A look at the screen before that would pass
    // without the picture having been tried.
    EXPECT_TRUE(RunUntil([&] { return CountLog(why) > 0; })) << why;
    EXPECT_FALSE(isOwnShown());
    EXPECT_TRUE(ScreenPart<RawImage>("Background").IsActiveAndEnabled());
  }

  // Read from the package as a download: the template's background stays up until the picture is in.
  const Bytes picture = EncodePng(Picture::Filled(3, 2, Color32(255, 255, 255, 100)));
  ASSERT_TRUE(WriteFile(file, picture));
  Start();
  EXPECT_TRUE(ScreenPart<RawImage>("Background").IsActiveAndEnabled());
  ASSERT_TRUE(RunUntil(isOwnShown));
  EXPECT_FALSE(ScreenPart<RawImage>("Background").IsActiveAndEnabled());
  // The Ref does not keep the texture alive: it reads false once the texture is destroyed, which
  // shows below who frees it.
  const Ref<Texture> shown = ScreenPart<RawImage>("BackgroundURL").GetTexture();
  EXPECT_EQ(shown->Width(), 3);
  Root().DestoryLoaderView();
  EXPECT_TRUE(shown) << "only the host cache's copy is freed when the scripts close the screen";
  DestroyImmediate(SceneObject::Find("GameRoot/UILayer/Loading"));
  EXPECT_FALSE(shown) << "the view frees the rest";
}

TEST_F(LoaderTest, TheHostCachesCopyOfTheChannelsPictureIsShownAtOnceWithoutAlpha) {
  game.Configure(R"({"needSDK": true})");
  game.Pack();
  ASSERT_TRUE(WriteTextFile(game.Package() / "file_list.txt", "AgentAssets/loading_bg.png\n"));
  SimulatedHost page(SimulatedHost::Seam::Page);
  options.host = WebGLPlatType::Weixin;
  // The cache is keyed by the full address of the file inside the package. The file itself is not
  // written there, so the picture has to come from the cache.
  const std::string url = "jar:file://" + (game.Package() / "AgentAssets/loading_bg.png").string();
  page.files[url] = AsText(EncodePng(Picture::Filled(3, 2, Color32(255, 0, 0, 100))));
  Start();
  // No frame is run after Start, so the cached picture has to be up by the time Start returns.
  EXPECT_FALSE(ScreenPart<RawImage>("Background").IsActiveAndEnabled());
  const Ref<Texture> shown = ScreenPart<RawImage>("BackgroundURL").GetTexture();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Width(), 3);
  // The source picture has an alpha of 100, and RGB8 has no channel to keep it in.
  EXPECT_EQ(shown->Format(), PixelFormat::RGB8);
  Root().DestoryLoaderView();
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace Quorvel
