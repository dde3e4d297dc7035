/*
 * Checks the host and device layer against simulated hosts in place of a real page or phone. The
 * fixture creates a setting, serves it as a resource and binds the script modules, so a test can
 * drive the code from C++ or from Lua. Tests plant answers by method name in `page` or `android`,
 * run the code, and compare results, logs or the recorded calls. Much of the state involved is
 * static and outlives a test, so the destructor puts part of it back, and a change of host goes
 * through StartOn, which initialises the agent and the device again.
 */
#include <thread>

#include "foundation/json/json.h"
#include "foundation/tables/system_infos.h"
#include "hosts/android/channel_agent.h"
#include "hosts/android/channel_bindings.h"
#include "hosts/android/device_tool.h"
#include "hosts/android/sdk_scheduler.h"
#include "hosts/device/device_bindings.h"
#include "hosts/device/host_file_cache.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/seams/desktop_android_side.h"
#include "loading/residency/memory.h"
#include "platform/assets/resources.h"
#include "platform/graphics/screen.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/stored_settings.h"
#include "platform/script/script_module.h"
#include "tests/support/content/simulated_host.h"
#include "tests/support/script_test.h"
#include "tests/support/test_paths.h"

namespace Quorvel {
namespace {

using enum WebGLPlatType;
using testing::ElementsAre;
using Agent = WebGLChannelAgent;
using Velmora::SdkScheduler;

// Kept at namespace scope so that the captureless resource source below can reach it. The source
// reads it at each lookup and so serves the object that the running fixture created last.
Ref<WebGLPlatSetting> setting;

class DeviceTest : public ScriptTest {
 protected:
  DeviceTest() {
    AllowLog("Initialize");
    // Set before the agent initialises, so that what a test saves lands under the temporary
    // folder.
    Folders::SetData(folder / "data");
    setting = New<WebGLPlatSetting>();
    setting->queryUrl = "https://q/main";
    Resources::AddSource([](std::string_view path, const Type&) -> Asset* {
      return path == WebGLPlatSetting::kResourceName ? setting.Get() : nullptr;
    });
    Agent::Initialize();
    android.answers["getDeviceID"] = "id";
    BindDevice(globals);
    Velmora::BindChannelAgent(globals);
  }

  ~DeviceTest() override {
    // One test stores a lambda here that refers to its own local variable. Left in place, it would
    // dangle once that test returned.
    Agent::getQueryAnswer = nullptr;
    HostChoice::platType = Editor;
    SystemInfos::Reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // Restarts the layer as if on another host. The old device facts are cleared and the new host
  // and platform name are in place before either Initialize runs, because the results are worked
  // out from them; the agent starts before the device.
  void StartOn(WebGLPlatType host, std::string platform) {
    SystemInfos::Reset();
    setting->platType = host;
    page.answers["GetPlatformName"] = platform;
    Agent::Initialize();
    WebGLDevice::Initialize();
  }

  // Members are built before the constructor body and destroyed after the destructor body, so both
  // bodies may use the folder and the two simulated hosts.
  TempFolder folder;
  SimulatedHost page{SimulatedHost::Seam::Page};
  SimulatedHost android{SimulatedHost::Seam::Android};
};

// The comma in getInitUrl separates the query address from the audit address. The plain query
// address gets a fixed list of parameters appended, while the audit address has only its
// placeholders filled in. The `+` decoded from Base64 must leave as `%2B`, as a bare plus is
// commonly read as a space in a query. A placeholder with no value, here `speed`, becomes empty
// text.
TEST_F(DeviceTest, QueryAddressesCarryTheClientsValuesEscaped) {
  setting->needSDK = true;
  android.answers["getInitUrl"] = "https://q/main,https://q/audit?p={{plat}}&d={{data}}&s={{speed}}&o={{os}}";
  android.answers["getChannelID"] = "a&b#c";
  android.answers["getInitData"] = "~~~";  // "fn5+" in Base64.

  EXPECT_THAT(Agent::GetQueryUrls(),
              ElementsAre("https://q/main?os=android&plat=a%26b%23c&pkg=1.0.0&data=fn5%2B&device=id"));
  EXPECT_EQ(Agent::GetAuditQueryUrl(), "https://q/audit?p=a%26b%23c&d=fn5%2B&s=&o=android");
}

TEST_F(DeviceTest, OnlyWebAddressesAreSavedAsFallbacksAndTheyAreAskedFirst) {
  const JsonArray offered = {"https:\\/\\/one", "file:///etc/passwd", "https://x,file:///y", 5.0, "http://two"};
  Agent::SaveFallbackUrl(&offered);
  Agent::SaveFallbackUrl(nullptr);
  EXPECT_TRUE(RunLua("WebGLChannelAgent.SaveFallbackUrl(nil)")) << "no array changes nothing";
  using testing::StartsWith;
  EXPECT_THAT(Agent::GetQueryUrls(),
              ElementsAre(StartsWith("https://one?"), StartsWith("http://two?"), StartsWith("https://q/main?")));
}

// Without an answer, or with an empty id, the channel falls back to "dev". A numeric id is
// accepted and turned into text without a decimal part, so 1001 gives "1001".
TEST_F(DeviceTest, TheQueryAnswerNamesTheChannelUnlessItsIdIsEmpty) {
  JsonElement answer;
  // Captures `answer` by reference, so each assignment below changes what the next GetChannelID
  // sees without setting the hook again.
  Agent::getQueryAnswer = [&] { return answer.As<JsonObject>(); };
  EXPECT_EQ(Agent::GetChannelID(), "dev");
  answer = JsonConvert::AnalysisJson(R"({"param_list":{"channel_id":""}})");
  EXPECT_EQ(Agent::GetChannelID(), "dev");
  answer = JsonConvert::AnalysisJson(R"({"param_list":{"channel_id":1001}})");
  EXPECT_EQ(Agent::GetChannelID(), "1001");
}

// The first text of a message selects the event and the second is its argument. An unrecognised
// name such as "share" goes to the general event with the whole list, name included. Text that is
// not JSON is logged by its kind of error only, since messages can carry login tokens. Login in
// editor mode answers through LoginEvent before the call returns.
TEST_F(DeviceTest, SdkMessagesReachTheirCallbackAndNeverTheLog) {
  ASSERT_TRUE(RunLua(R"(
    heard = {}
    WebGLChannelAgent.LoginEvent = function(text) heard.login = text end
    WebGLChannelAgent.LoginEvent2 = function(text) heard.login2 = text end
    WebGLChannelAgent.FromJSCallbackEvent = function(all) heard.other = table.concat(all, "+") end)"));
  Agent::OnNavigaCallBack(R"(["LoginCallBack2", "secret-token"])");
  Agent::OnNavigaCallBack(R"(["share", "a", "b"])");
  Agent::OnNavigaCallBack("secret-token, and no JSON");

  EXPECT_TRUE(RunLua(R"(
    assert(heard.login == nil and heard.login2 == "secret-token" and heard.other == "share+a+b")
    WebGLChannelAgent.Login("{}")
    assert(heard.login == '{error: "Interface is invalid at editor mode"}'))"));
  ExpectLog("not a list of texts");
  EXPECT_EQ(CountLog("secret-token"), 0);
}

TEST_F(DeviceTest, TheFirstPixelRatioIsRememberedAcrossStarts) {
  page.answers["WebJS_GetDevicePixelRatio"] = 2.0;
  EXPECT_EQ(Agent::GetDefaultPixelRatio(), 2);
  page.answers["WebJS_GetDevicePixelRatio"] = 3.0;
  // The default ratio keeps its first reading of 2 through this second start, while
  // GetDevicePixelRatio follows the page and gives 3.
  Agent::Initialize();
  EXPECT_EQ(Agent::GetDefaultPixelRatio(), 2);
  EXPECT_EQ(Agent::GetDevicePixelRatio(), 3);
}

// Platform names are compared with their case: under MGC, "iOS" gives Low memory but "ios" gives
// Normal. A Weixin host counts as mobile even on "windows"; its developer tools do not.
TEST_F(DeviceTest, HostAndPlatformDecideMemoryClassAndKindOfDevice) {
  using enum MemoryCapacity;
  const struct {
    WebGLPlatType host;
    const char* platform;
    MemoryCapacity memory;
    bool isMobile;
  } cases[] = {
      {Weixin, "ohos", Big, true},        {Weixin, "ios", Low, true},    {Weixin, "windows", Normal, true},
      {Weixin, "WxDevTools", Low, false}, {MGC, "iOS", Low, false},      {MGC, "ios", Normal, false},
      {Web, "androidWeb", Big, true},     {Web, "pcWeb", Normal, false}, {Alipay, "Browser", Normal, false},
      {Windows, "", Big, false},          {Editor, "", Normal, false},
  };
  for (const auto& [host, platform, memory, isMobile] : cases) {
    SCOPED_TRACE(fmt::format("{} on {}", ToString(host), platform));
    StartOn(host, platform);
    EXPECT_EQ(WebGLMemory::memoryCapacity, memory);
    EXPECT_EQ(SystemInfos::s_IsMobileDevice, isMobile);
    // The comparison goes through a string_view so that it compares characters; two `const char*`
    // operands would compare addresses.
    EXPECT_EQ(WebGLDevice::IsUseDXT(), platform == std::string_view("windows"));
  }
}

// For the Android text the results fit this sum: the area starts at 2340 - 80 - 2200 + 10 = 70 and
// is 2200 - 10 = 2190 high. A text with too few fields behaves as if its fields were zero, which
// gives a start of 10 and a height of -10, and the screen height is overwritten with 0 rather than
// left at 2340.
TEST_F(DeviceTest, SafeAreaByHost) {
  Screen::SetSize(500, 1000);
  const struct {
    WebGLPlatType host;
    const char* notch;
    Rect area;
    int height;
  } cases[] = {
      {Weixin, "", {}, 0},
      {Web, "", {0, 20, 500, 910}, 1000},
      {Android, "0_80_1080_2200_1080_2340", {0, 70, 1080, 2190}, 2340},
      {Android, "1_2_3", {0, 10, 0, -10}, 0},
  };
  Rect area;
  int width = 0, height = 0;
  for (const auto& expected : cases) {
    StartOn(expected.host, "iosWeb");
    android.answers["getNotchScreenInfo"] = expected.notch;
    WebGLDevice::GetScreenSafeArea(area, width, height);
    EXPECT_EQ(area, expected.area) << ToString(expected.host) << expected.notch;
    EXPECT_EQ(height, expected.height);
  }
  // Six fields are present, so the text is parsed, and the one that is no number throws instead of
  // counting as zero. The host is still Android from the last case.
  android.answers["getNotchScreenInfo"] = "0_x_1_1_1_1";
  EXPECT_THROW(WebGLDevice::GetScreenSafeArea(area, width, height), std::invalid_argument);
}

// With a notch of 80 on a 1280 pixel screen, 1200 remain and the clearance of 10 leaves a height
// of 1190, while the start stays at 10. The setting is read at each call, so the loop needs no
// restart between its values.
TEST_F(DeviceTest, TheDesktopReportsAsANotchTheTopPixelsOfItsStoredSetting) {
  AndroidSide::Install(std::make_unique<DesktopAndroidSide>());
  Screen::SetSize(720, 1280);
  StartOn(Android, "android");
  Rect area;
  int width = 0, height = 0;
  for (const auto& [notch, expected] : {std::pair{0, Rect{0, 10, 720, 1270}}, std::pair{80, Rect{0, 10, 720, 1190}}}) {
    StoredSettings::SetInt("desktop_notch", notch);
    WebGLDevice::GetScreenSafeArea(area, width, height);
    EXPECT_EQ(area, expected) << "the clearance at the bottom stays; a notch of " << notch;
    EXPECT_EQ(height, 1280);
  }
}

// The planted benchmark level of 7 must not show before Weixin is the host. CompareVersion
// compares parts as numbers, so 1.10 is above 1.9, and missing parts count as zero, so "2" equals
// "2.0.0". A part that is not a number raises a Lua error.
TEST_F(DeviceTest, ServicesAnswerNeutrallyUntilAHostDoes) {
  page.answers["GetBenchmarkLevel"] = 7;
  EXPECT_TRUE(RunLua(R"(
    assert(WebGLDevice.GetWxSystem() == "" and WebGLDevice.HasAuthorizeButton() == false)
    assert(WebGLDevice.GetDeviceInfoJson() == nil and AlipayDevice.CreateGameClubBtn(0, 0, 9, 9, false, "", "") == 0)
    assert(WebGLDevice.GetBenchmarkLevel() == 0, "only Weixin is asked")
    assert(AlipayDevice.CompareVersion("1.10", "1.9") == 1 and AlipayDevice.CompareVersion("2", "2.0.0") == 0)
    assert(AlipayDevice.CompareVersion("1.2", "1.10") == -1 and not pcall(AlipayDevice.CompareVersion, "1.x", "1")))"));

  StartOn(Weixin, "android");
  ASSERT_TRUE(RunLua(R"(
    assert(WebGLDevice.GetBenchmarkLevel() == 7)
    WebGLDevice.RequestFeedSubscribe(3, {"a", "b"}, function(ok, text) result = ok and text end)
    WebGLDevice.SetLuaFocusFunction(function(focused) focus = focused end))"));
  const std::vector<HostValue> args = page.CallsOf("RequestFeedSubscribe").at(0).args;
  EXPECT_EQ(args.at(0).AsInt(), 3);
  EXPECT_THAT(*args.at(1).Get<std::vector<std::string>>(), ElementsAre("a", "b"));
  (*args.at(2).Get<HostCallback>())(std::vector<HostValue>{true, "done"});

  // The callback is copied out and used again after OnGameStop. By then it must do nothing, so
  // `focus` stays true although false is sent.
  const HostCallback onFocus = *page.CallsOf("SetLuaFocusFunction").at(0).args.at(0).Get<HostCallback>();
  onFocus(std::vector<HostValue>{true});
  WebGLDevice::OnGameStop();
  onFocus(std::vector<HostValue>{false});
  EXPECT_TRUE(RunLua(R"(assert(result == "done" and focus == true))"));
}

// The kept copy is named by putting `decompress` before the last part of the pack's name:
// `a_brotli_9` becomes `a_brotli_decompress_9`. The lookup answers with the file's size, 5 here,
// and with zero on another host even though the file exists.
TEST_F(DeviceTest, OnlyWeixinKeepsDecompressedPacksAndBesideThePack) {
  page.files["lzmas/a_brotli_decompress_9"] = "plain";
  EXPECT_FALSE(HostFileCache::IsExistLzmaDecompressInWxCache("lzmas/a_brotli_9"));
  StartOn(Weixin, "android");
  EXPECT_EQ(HostFileCache::IsExistLzmaDecompressInWxCache("lzmas/a_brotli_9"), 5);
  // The caller sizes the buffer from the size found by the lookup.
  SharedBuffer buffer{.bytes = Bytes(5)};
  EXPECT_EQ(HostFileCache::TryLoadLzmaDecompressInWxCache("lzmas/a_brotli_9", buffer), 5);
  EXPECT_EQ(AsText(buffer.bytes), "plain");
}

TEST_F(DeviceTest, SavedFilesStayInTheDataFolder) {
  WebGLDevice::SaveFile("report.txt", "text");
  // The data folder is `folder/data`, so this name would resolve to `folder/outside.txt`, which is
  // checked below.
  WebGLDevice::SaveFile("../outside.txt", "text");
  ExpectLog("保存文件成功");
  ExpectLog("outside the data folder");
  EXPECT_TRUE(FileExists(folder / "data/report.txt"));
  EXPECT_FALSE(FileExists(folder / "outside.txt"));
}

// The scheduler is created up front on the main thread. User fields travel as JSON text, even
// CreateTime, whose value does not fit in 32 bits, and all 16 are sent although two were set.
TEST_F(DeviceTest, ChannelCallsCarryTheUserAsJsonAndAnswerOnTheMainThread) {
  SdkScheduler::Instance();
  ASSERT_TRUE(RunLua(R"(
    function onLogin(json) login = json end
    ChannelAgent.LoginEvent:AddListener(onLogin)
    local user = ChannelUserInfo.New()
    user.RoleName, user.CreateTime = 'a"b\\c', 12345678901
    ChannelAgent.Initialize()
    ChannelAgent.Login(user))"));
  const JsonElement user = JsonConvert::ParseStandard(android.CallsOf("login").at(0).args.at(0).AsString());
  EXPECT_EQ(*user.GetValue({"RoleName"}), JsonElement("a\"b\\c"));
  EXPECT_EQ(*user.GetValue({"CreateTime"}), JsonElement("12345678901"));
  EXPECT_EQ(user.As<JsonObject>()->Count(), 16u);

  const auto registered = android.CallsOf("setEventListener");
  ASSERT_EQ(registered.size(), 1u);
  const auto listener = *registered[0].args.at(0).Get<std::shared_ptr<AndroidListener>>();
  // Joining first means the listener has surely finished, so a `login` that is still nil shows the
  // event was queued and not merely late. RunFrames then delivers it.
  std::thread([&] { listener->Invoke("onLogin", {"{ticket}"}); }).join();
  EXPECT_TRUE(RunLua("assert(login == nil)"));
  RunFrames();
  EXPECT_TRUE(RunLua("assert(login == '{ticket}') ChannelAgent.LoginEvent:RemoveListener(onLogin)"));
}

TEST_F(DeviceTest, SdkSchedulerSilentlyDropsWhatFails) {
  SdkScheduler::Instance();
  std::string order;
  // `mark` is captured by value because the parameter is gone once `failing` returns. It is
  // recorded before the throw, so the order shows that the task ran.
  const auto failing = [&](char mark) { return [&, mark] { order += mark, throw std::runtime_error("failed"); }; };
  SdkScheduler::Delay([&] { order += 't'; }, 0.03f);
  SdkScheduler::Delay([&] { order += 'd'; });
  SdkScheduler::PostTask(failing('p'));
  SdkScheduler::AddFrameListener(failing('x'));
  SdkScheduler::AddFrameListener([&] { order += 'f'; });
  RunFrames(2);
  // `x` appears once in two frames and `f` twice, so a listener that throws is not called again.
  // The failing `p` does not stop `d` or `t`, and `d` comes before `t`, though it was added later,
  // because its delay is shorter.
  EXPECT_EQ(order, "xfpdft");
}

// The id stays the same across a reload of the stored settings but differs under another data
// folder, so it belongs to that folder.
TEST_F(DeviceTest, TheDesktopKeepsItsDeviceIdAndLacksOtherClasses) {
  AndroidSide::Install(nullptr);
  const std::string id = Velmora::DeviceTool::GetDeviceID();
  StoredSettings::Reload();
  EXPECT_EQ(Velmora::DeviceTool::GetDeviceID(), id);
  Folders::SetData(folder / "other");
  EXPECT_NE(Velmora::DeviceTool::GetDeviceID(), id);
  EXPECT_THROW(AndroidSide::CallStatic("com.velmora.android.ImagePicker", "pickFromPhoto"), AndroidError);
}

}  // namespace
}  // namespace Quorvel
