/*
 * Checks the utilities that scripts call: requests, uploads, downloads, cached values, step
 * reports, digests, pictures and large ids. Most tests run Lua against a local server that serves
 * a temporary folder, then pump frames in Outcome until the callback has left its answer in a Lua
 * global. Scheduler, login log, report manager and host file cache are shared by the whole
 * process, so the fixture's destructor resets them.
 */
#include "foundation/utilities/util_engine.h"

#include "foundation/json/json.h"
#include "foundation/log/login_log.h"
#include "foundation/time/srp_scheduler.h"
#include "foundation/utilities/photo_tool.h"
#include "foundation/utilities/report_mgr.h"
#include "foundation/utilities/utility_bindings.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/digests.h"
#include "platform/io/files.h"
#include "platform/io/http/url.h"
#include "tests/support/script_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

class Utilities : public ScriptTest {
 protected:
  Utilities() {
    SRPScheduler::Instance().Initialize();
    SRPScheduler::Instance().SetHasEngineObject(true);  // in place of the engine object
    BindUtilities(globals);
    globals.Constant("cdn", server.ContentUrl()).Constant("report", server.ReportUrl());
    globals.Constant("folder", folder.Path().string());
    // The server is built over this folder, so the file is what cdn .. '/file' returns.
    EXPECT_TRUE(WriteTextFile(folder / "file", "content"));
    EXPECT_TRUE(
        RunLua("function done(ok, text) outcome = tostring(ok) .. ':' .. text end "
               "function Outcome() return outcome end"));
  }
  ~Utilities() override {
    SRPScheduler::Instance().Dispose();
    SRPScheduler::Instance().SetHasEngineObject(false);
    WebGLLoginLog::OnGameStop();
    ReportMgr::Reset();
    UtilEngine::hostFileCache = {};
  }

  /// Runs a call that passes `done` as its callback, and gives "ok:text".
  std::string Outcome(const std::string& call) {
    // Clearing the global keeps an earlier answer from ending the wait. The assert runs in the
    // same chunk as the call, so a callback made before the call returns fails the test.
    EXPECT_TRUE(RunLua("outcome = nil; " + call + "; assert(outcome == nil, 'called back inside the call')"));
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(script.GetValue("outcome")); }));
    return script.GetFunction("Outcome").Call<std::string>();
  }

  // Declared before the server, which takes its path, and therefore destroyed after it.
  TempFolder folder;
  TestServer server{folder.Path()};
};

TEST_F(Utilities, RequestsReportTheBodyOrTheFailure) {
  EXPECT_EQ(Outcome("UtilEngine.RequestGet(cdn .. '/file', done)"), "true:content");
  EXPECT_EQ(Outcome("UtilEngine.RequestGet(cdn .. '/none', done, 30)"), "false:HTTP status 404");
  // The assert looks at the direct return value, which is true as soon as the file could be sent,
  // even when the request later fails with 404. A file that cannot be read gives false instead, as
  // tried below.
  EXPECT_EQ(Outcome("assert(UtilEngine.Upload(cdn, folder .. '/file', done))"), "false:HTTP status 404");
  EXPECT_EQ(Outcome("assert(UtilEngine.Upload(report, folder .. '/file', done))"), "true:ok");
  EXPECT_EQ(server.Requests().back().method + server.Requests().back().body, "PUTcontent");

  ExpectLog("Upload Exception:");
  EXPECT_TRUE(RunLua("assert(not UtilEngine.Upload(report, folder .. '/none', done))"));

  // This call takes no callback, so the log is the one place where its failure shows.
  EXPECT_TRUE(
      RunLua("local form = Engine.WebForm.New(); form:AddField('a', 1); "
             "UtilEngine.RequestPostWWWForm(cdn, form, 30)"));
  ExpectLog("result:ProtocolError error:HTTP status 404");
  EXPECT_TRUE(RunUntil([&] { return CountLog("RequestPost失败!") > 0; }));
}

TEST_F(Utilities, TextBodiesAreFormEncodedAndStayOutOfTheLoginLog) {
  WebGLLoginLog::Open();
  // Bodies are percent-encoded byte by byte with lower-case hex digits: a blank becomes %20, the
  // tab %09 and é its two UTF-8 bytes %c3%a9, while * ( ) ~ stay. JSON text is encoded the same
  // way and differs in its content type. An empty body is sent without a content type.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"RequestPost(report, 'secret b&c\\té*(~)', done)", "secret%20b%26c%09%c3%a9*(~)",
       "application/x-www-form-urlencoded"},
      {"RequestPost(report, '', done)", "", ""},
      {"RequestPostJson(report, '{\"a\":1}', done)", "%7b%22a%22%3a1%7d", "application/json"},
  };
  for (const auto& [call, body, type] : cases) {
    EXPECT_EQ(Outcome(std::string("UtilEngine.") + call), "true:ok");
    EXPECT_EQ(server.Requests().back().body, body);
    EXPECT_EQ(server.Requests().back().Header("content-type"), type);
  }
  const std::string log = WebGLLoginLog::GetLogContent(WebGLLoginLog::AllLogs());
  EXPECT_THAT(log, HasSubstr(server.ReportUrl()));
  EXPECT_THAT(log, testing::Not(HasSubstr("secret")));
}

TEST_F(Utilities, ADownloadTouchesItsFileOnlyOnSuccess) {
  // The folder "new" does not exist yet, so a download has to create it. The 404 that follows must
  // leave the finished copy as it was.
  EXPECT_EQ(Outcome("UtilEngine.Download(cdn .. '/file', folder .. '/new/copy', done)"), "true:");
  EXPECT_EQ(Outcome("UtilEngine.Download(cdn .. '/none', folder .. '/new/copy', done)"), "false:HTTP status 404");
  EXPECT_EQ(*ReadTextFile(folder / "new/copy"), "content");

  ExpectLog("DownloadHelper Exception:");
  // The target is a folder, so writing fails. The callback gets the bare word Exception, and the
  // details go to the log.
  EXPECT_EQ(Outcome("UtilEngine.Download(cdn .. '/file', folder .. '/new', done)"), "false:Exception");
}

TEST_F(Utilities, ARestartDropsRequestsButKeepsPlainCachedValues) {
  // Started before the restart, this request must stay silent. The frames spent on the second
  // request below give a late callback the chance to show itself.
  UtilEngine::RequestGet(server.ContentUrl() + "/file", [](bool, const std::string&) { ADD_FAILURE(); });
  {
    // This script state ends with the block, and the cached table belongs to it. Numbers, texts
    // and false must outlive the state, while the table must read as nil afterwards.
    ScriptState old;
    ScriptModule oldGlobals = old.Globals();
    BindUtilities(oldGlobals);
    ASSERT_TRUE(old.RunText(R"(
      for key, value in pairs{n = 1.5, s = '7', b = false, t = {}, gone = 1} do UtilEngine.CacheData(key, value) end
      UtilEngine.DelCacheData('gone', nil)
      assert(type(UtilEngine.GetCacheData('t')) == 'table'))"));
  }
  SRPScheduler::Instance().Dispose();
  SRPScheduler::Instance().SetHasEngineObject(false);
  SRPScheduler::Instance().Initialize();
  SRPScheduler::Instance().SetHasEngineObject(true);  // in place of the engine object

  EXPECT_EQ(Outcome("UtilEngine.RequestGet(cdn .. '/file', done)"), "true:content");
  EXPECT_TRUE(RunLua(R"(local get = UtilEngine.GetCacheData
    assert(get('n') == 1.5 and get('s') == '7' and get('b') == false and get('t') == nil and get('gone') == nil))"));
}

TEST_F(Utilities, AStepReportIsOneLineFromTheFirstQueryAnswer) {
  ExpectLog("[ReportMgr] url为空");
  ReportMgr::Step(1);

  JsonElement answer = JsonConvert::AnalysisJson(fmt::format(
      R"({{"param_list":{{"agent_id":"ag","report_url":"http://unused","report_url2":"http:\/\/127.0.0.1:{}\/report"}},
           "version_info":{{"assets_info":{{"version":"3_a"}}}}}})",
      server.Port()));
  ReportMgr::sources = {.queryAnswer = [&] { return answer.As<JsonObject>(); },
                        .projectCode = [] { return "qv"; },
                        .channelId = [] { return "1001x"; },
                        .deviceSystem = [] { return "Linux"; },
                        .deviceId = [] { return "id"; }};
  EXPECT_EQ(ReportMgr::GetAgentID(), "ag");
  // The first answer was taken over when the agent id was read, so emptying it now must not change
  // the report. The report goes to report_url2, since report_url leads nowhere.
  answer = JsonObject();

  EXPECT_TRUE(RunLua("ReportMgr.Step(9000)"));
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount() > 0; }));
  EXPECT_EQ(PercentDecode(server.Requests()[0].body),
            "12\tqv\tv2\tag\t-\t825241649\t-\t-\t-\t-\t9000\tLinux\t\tid\t\t3_a\tandroid_app");
  // Characters are packed with the first one lowest: '1' is 49 and '2' is 50, so 50 * 256 + 49 =
  // 12849. The channel "1001x" in the report is packed from its first four characters to
  // 825241649, and the x has no room.
  EXPECT_EQ(ReportMgr::StrToInt32("12"), 12849);
}

TEST_F(Utilities, DigestsAndTexts) {
  // The numeric digest is the first four MD5 bytes, lowest first: 90 01 50 98 reads as 0x98500190,
  // which is 2555380112. The character count is in UTF-16 units, so the emoji counts twice and the
  // total is 4.
  EXPECT_TRUE(RunLua(R"(
    assert(MD5.GetMD5FromString('abc') == 2555380112)
    assert(MD5.GetMD5FromFile(folder .. '/file') == MD5.GetMD5FromString('content'))
    assert(MD52.GetMD5('abc') == '900150983cd24fb0d6963f7d28e17f72')
    assert(StringUtil.GetCharacterCount('aệ😀') == 4)
    assert(StringUtil.FromBase64String('4buH') == 'ệ'))"));
  EXPECT_THAT(LuaError("MD5.GetMD5FromFile(folder .. '/none')"), HasSubstr("GetMD5FromFile fail:"));
  EXPECT_THAT(LuaError("StringUtil.FromBase64String('?')"), HasSubstr("not valid Base64"));
}

TEST_F(Utilities, PicturesComeFromTextAndTheHostCacheAndGoToFiles) {
  const Bytes png = EncodePng(Picture::Filled(3, 2, {200, 0, 0, 255}));
  // The picture's own size wins over the 8 by 8 that is passed in. Below, the same bytes are
  // refused once the prefix calls them JPEG.
  const Texture2D* texture = UtilEngine::Base64StringToTexture("data:image/png;base64," + EncodeBase64(png), 8, 8);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 3);
  ExpectLog("[Base64StringToTexture] Fail");
  EXPECT_FALSE(UtilEngine::Base64StringToTexture("data:image/jpeg;base64," + EncodeBase64(png), 8, 8));

  int loaded = 0;
  EXPECT_FALSE(UtilEngine::LoadHeadRawImage("head", [&] { ++loaded; }));
  // The first function gives the size and the second fills a buffer. Both refer to locals of this
  // test, so the fixture has to clear the cache when it ends.
  UtilEngine::hostFileCache = {[&](auto&) { return static_cast<int32_t>(png.size()); },
                               [&](auto&, std::span<uint8_t> bytes) { std::ranges::copy(png, bytes.begin()); }};
  EXPECT_EQ(UtilEngine::LoadHeadRawImage("head", [&] { ++loaded; })->Height(), 2);
  EXPECT_EQ(loaded, 1);

  // A frame adds 20 pixels to the width, which turns 3 into 23. At 200 by 200 it is as small as a
  // frame may be.
  ASSERT_TRUE(UtilEngine::SaveScreenshot(*texture, folder / "shots/a.jpg", New<Texture2D>(200, 200)));
  EXPECT_EQ(DecodePicture(*ReadFile(folder / "shots/a.jpg"))->width, 23);
  EXPECT_FALSE(UtilEngine::SaveScreenshot(*texture, folder / "shots", nullptr));
}

TEST(PhotoTool, TakesCornersAndStretchedEdgesFromTheFrame) {
  // Each pixel of the frame says where it is.
  Picture frame = Picture::Filled(256, 240, {});
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) frame.At(x, y) = {uint8_t(x), uint8_t(y), 0, 255};
  }
  frame.At(20, 20).a = 0;
  frame.At(30, 30).a = 51;
  const Color32 blue{0, 0, 250, 255};
  const Picture photo = PhotoTool::PhotoAddFrame(Picture::Filled(400, 300, blue), frame);
  ASSERT_EQ(std::pair(photo.width, photo.height), std::pair(420, 320));

  // Corners of 100 by 100 are copied unscaled: x = 320 is the first column of the right one and
  // comes from 320 - (420 - 256) = 156. Between the corners, row or column 101 of the frame is
  // repeated. At (30, 30) the alpha 51 is a fifth, so red is 30 / 5 = 6, blue 250 * 4 / 5 = 200
  // and alpha 10.2 + 204, cut to 214.
  const std::tuple<int, int, Color32> pixels[] = {
      {99, 0, {99, 0, 0, 255}},   {419, 319, {255, 239, 0, 255}},
      {320, 5, {156, 5, 0, 255}}, {5, 220, {5, 140, 0, 255}},
      {5, 219, {5, 101, 0, 255}}, {400, 100, {236, 101, 0, 255}},
      {319, 7, {101, 7, 0, 255}}, {100, 300, {101, 220, 0, 255}},
      {100, 100, blue},           {20, 20, blue},
      {30, 30, {6, 6, 200, 214}},
  };
  for (const auto& [x, y, color] : pixels) EXPECT_EQ(photo.At(x, y), color) << x << ", " << y;
  // A frame narrower than two corners is not used, and the photo keeps its size.
  EXPECT_EQ(PhotoTool::PhotoAddFrame(Picture::Filled(4, 3, blue), Picture::Filled(199, 400, blue)).width, 4);
}

TEST_F(Utilities, ALargeIdKeepsEveryBit) {
  // The id is given as text because no Lua number holds 2^64 - 2 exactly. Its low half is 2^32 -
  // 2, so adding 1 still fits and yields the next larger id. 2^64 itself and trailing letters are
  // refused.
  EXPECT_TRUE(RunLua(R"lua(
    local id = LuaUInt64("18446744073709551614")
    assert(id == LuaUInt64(id.high, id.low) and id < LuaUInt64(id.high, id.low + 1))
    assert(id.low == 4294967294 and tostring(id) == "18446744073709551614")
    assert(not pcall(LuaUInt64, "18446744073709551616") and not pcall(LuaUInt64, "1x"))
  )lua"));
}

}  // namespace
}  // namespace Quorvel
