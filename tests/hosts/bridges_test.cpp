/*
 * Checks how the game exchanges touches, focus, text, purchases, logins, adverts and device
 * services with its host. For web and mini-game hosts, StartOn rebuilds the bridge, Send delivers
 * a message as the page would, and Answer runs a callback that the game handed to a simulated
 * page. For Android, answers come from a second thread and must wait for a frame before scripts
 * hear them. Many events and callbacks are static, so tests detach whatever refers to their
 * locals.
 */
#include <thread>

#include "foundation/tables/bridge.h"
#include "foundation/time/srp_time.h"
#include "hosts/android/channel_bindings.h"
#include "hosts/android/sdk_scheduler.h"
#include "hosts/bridge_builder.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/host_bindings.h"
#include "hosts/keyboards/wx_input_field.h"
#include "hosts/page/js_gc.h"
#include "hosts/page/js_to_engine.h"
#include "hosts/page/qz_sdk.h"
#include "hosts/page/web_touch.h"
#include "loading/download/update_url.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_module.h"
#include "tests/support/content/simulated_host.h"
#include "tests/support/replay.h"
#include "tests/support/script_test.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/text.h"
#include "widgets/text_entry/input_field.h"
#include "widgets/text_entry/web_gl_input.h"

namespace Quorvel {
namespace {

using enum WebGLPlatType;
using Bridge = WebGLBridge;

class PageTest : public ScriptTest {
 protected:
  PageTest() {
    BindHostPage(globals);
    BindMiniGameServices(globals);
    // The touch test looks this object up by its name.
    auto* eventSystem = New<SceneObject>("EventSystem");
    eventSystem->GetTransform().SetParent(&New<SceneObject>("GameRoot")->GetTransform());
    eventSystem->AddComponent<EventSystem>();
    // The events are static and outlive the fixture, so the listeners are registered under this
    // and removed by owner in the destructor.
    for (const auto& [event, name] : kTouchEvents) {
      const auto hear = [this, name = name](int finger, Vector2 at) {
        touches += fmt::format("{} {} {},{}; ", name, finger, at.x, at.y);
      };
      event->Add(hear, this);
    }
  }

  ~PageTest() override {
    for (const auto& [event, name] : kTouchEvents) event->RemoveOwner(this);
    WebGLBridgeBuilder::OnGameStop();
    HostKeyboard::OnGameStop();
    HostChoice::platType = Editor;
    WebGLDevice::platform.clear();
    WebGLUpdateUrl::curUpdateUrl.clear();
  }

  static void StartOn(WebGLPlatType host, std::string platform = "") {
    // Stopping first allows several starts within one test. Host and platform must be set before
    // the Initialize calls, whose results depend on them.
    WebGLBridgeBuilder::OnGameStop();
    HostChoice::platType = host;
    WebGLDevice::platform = std::move(platform);
    WebGLBridgeBuilder::Initialize();
    HostKeyboard::Initialize(false);
    JsToEngine::Initialize();
    WebGLTouch::Initialize();
  }

  static void Send(std::string method, std::string text, std::string object = "JsToEngine") {
    HostPage::SendMessage(std::move(object), std::move(method), std::move(text));
    // Messages are queued, and delivering them here makes their effect visible when Send returns.
    HostPage::DeliverMessages();
  }

  static void SendResult(std::string_view id, std::string_view type, std::string_view res) {
    // The result is pasted between quotes as it stands, so quotes inside it must already be
    // escaped by the caller, as the login test does.
    Send("GetQZCallbackResult", fmt::format(R"({{"callbackId": "{}", "type": "{}", "res": "{}"}})", id, type, res),
         "QZSDKManagerHandler");
  }

  // Unless the settings ask for the SDK, SDK calls do not reach the page.
  static void NeedSdk() {
    WebGLChannelAgent::platSetting = New<WebGLPlatSetting>();
    WebGLChannelAgent::platSetting->needSDK = true;
  }

  // Takes the latest call, so the function must have been called at least once.
  HostValue LastArg(std::string_view function, size_t index) { return page.CallsOf(function).back().args.at(index); }
  void Answer(std::string_view function, size_t index, std::vector<HostValue> args = {}) {
    (*LastArg(function, index).Get<HostCallback>())(args);
  }

  static constexpr std::pair<Bridge::TouchEvent*, const char*> kTouchEvents[] = {{&Bridge::On_TouchStart, "start"},
                                                                                 {&Bridge::On_TouchDown, "down"},
                                                                                 {&Bridge::On_TouchUp, "up"},
                                                                                 {&Bridge::On_TouchCancel, "cancel"},
                                                                                 {&Bridge::On_SimpleTap, "tap"}};
  SimulatedHost page{SimulatedHost::Seam::Page};
  std::string touches;
};

TEST_F(PageTest, TouchListsReachTheBridgeWholeOrNotAtAll) {
  StartOn(Web, "iosWeb");
  // The second start must not attach the handlers twice, or each touch below would be heard
  // double.
  StartOn(Web, "iosWeb");
  ExpectLog("malformed touch list");
  // A touch is three numbers: finger, x and y. An unfinished tail is dropped and the full touches
  // before it count, so "1,10,20,2,x" still moves finger 1. A bad field within a full group, such
  // as the empty one in "1,10,20,2,,20" or a number too large for 32 bits, discards the whole
  // message.
  const std::pair<std::string, std::string> cases[] = {
      {"3,120,480,4,700,-5", "down 3 120,480; down 4 700,-5; "},
      {"1,10,20,2,x", "down 1 10,20; "},
      {"1,10,20,", "down 1 10,20; "},
      {"1,10", ""},
      {"", ""},
      {"1,10,20,2,,20", ""},
      {"1,10,99999999999", ""},
  };
  for (const auto& [text, heard] : cases) {
    Send("OnTouchMove", text);
    EXPECT_EQ(std::exchange(touches, ""), heard) << text;
  }

  // On a desktop browser the same kind of message raises no touch.
  StartOn(Web, "pcWeb");
  Send("OnTouchStart", "1,10,20");
  EXPECT_EQ(touches, "");
}

TEST_F(PageTest, AHostTouchShowsEachPhaseForOneFrame) {
  StartOn(Web, "androidWeb");
  Send("OnTouchStart", "1,10,20,2,30,40");
  EXPECT_EQ(Bridge::GetWebGLGetTouchPhase(0), TouchPhase::Began);
  RunFrames();
  // Finger 2 moves from 30,40 to 35,40 as it lifts, which gives the delta 5,0. Finger 9 never went
  // down: the bridge event is still raised for it, but it does not enter the touch list.
  Send("OnTouchEnd", "2,35,40,9,0,0");
  EXPECT_EQ(Bridge::GetWebGLGetTouchPhase(0), TouchPhase::Stationary);
  const Touch lifted = SceneObject::Find("EventSystem")->GetComponent<TouchSource>()->GetTouch(1);
  EXPECT_EQ(lifted.phase, TouchPhase::Ended);
  EXPECT_EQ(lifted.deltaPosition, (Vector2{5, 0}));
  // The lifted finger stays in the list until the frame ends, so code that polls once a frame can
  // see the Ended phase.
  EXPECT_EQ(Bridge::GetWebGLTouchCount(), 2);
  RunFrames();
  EXPECT_EQ(Bridge::GetWebGLTouchCount(), 1);
  EXPECT_EQ(touches, "start 1 10,20; start 2 30,40; up 2 35,40; up 9 0,0; ");
  WebGLTouch::Dispose();
  EXPECT_EQ(Bridge::GetWebGLTouchCount(), 1) << "the override goes with the root, not at the dispose";
}

TEST_F(PageTest, ANativeAppTakesItsTouchesFromGestures) {
  StartOn(Android);
  // With no page to send messages, a click from the input replay is turned into touch events. On
  // Weixin, where the page sends them, the same click raises none.
  Replay("0 click 10 20");
  EXPECT_THAT(touches, testing::MatchesRegex("start 0 10,.*tap 0 10,.*"));
  touches.clear();
  StartOn(Weixin);
  Replay("0 click 10 20");
  EXPECT_EQ(touches, "");
}

// The plain touch events carry the page's touches only where the entity stick wants them; the host's own events carry
// them on every host that sends touches.
TEST_F(PageTest, EveryHostThatSendsTouchesHandsThemOnAsItsOwn) {
  std::string own;
  Bridge::On_WebGLTouchStart.Add([&](int finger, Vector2 at) { own += fmt::format("{} {},{}; ", finger, at.x, at.y); },
                                 this);
  for (const WebGLPlatType host : {JD, Kwai, Weixin}) {
    StartOn(host);
    WebGLTouch::OnWebTouchStart("1,10,20");
  }
  // This event is not in the fixture's table, and its listener refers to a local, so it must be
  // removed here.
  Bridge::On_WebGLTouchStart.RemoveOwner(this);
  EXPECT_EQ(own, "1 10,20; 1 10,20; 1 10,20; ");
  EXPECT_EQ(touches, "start 1 10,20; ") << "Weixin's only";
}

TEST_F(PageTest, FocusAndTextElementsGoThroughTheBridge) {
  StartOn(Web, "pcWeb");
  ExpectLog("OnFocusCanvas: \"no\" is not a number");
  ExpectLog("There is no message OnNothing");
  // Text that is no number leaves the focus as it was, and an unknown method is logged without
  // stopping later messages.
  Send("OnFocusCanvas", "no");
  Send("OnNothing", "");
  EXPECT_TRUE(Bridge::IsFocusEngine());
  Send("OnFocusCanvas", "0");
  EXPECT_FALSE(Bridge::IsFocusEngine());

  std::string heard;
  page.answers["WebGLInputSelectionEnd"] = 4;
  EXPECT_EQ(Bridge::WebGLInputPlugin::WebGLInputSelectionEnd(1), 4);
  Bridge::WebGLInputPlugin::WebGLInputOnValueChange(1,
                                                    [&](int id, auto& text) { heard = fmt::format("{}{}", id, text); });
  Answer("WebGLInputOnValueChange", 1, {1, "abc"});
  Bridge::OnWindowBlurEvent.Add([&] { heard += " blur"; }, this);
  Answer("WebGLWindowOnBlur", 0);
  // The listener refers to a local of this test and must go before the test ends.
  Bridge::OnWindowBlurEvent.RemoveOwner(this);
  EXPECT_EQ(heard, "1abc blur");
}

TEST_F(PageTest, BufferBytesTriggerACollectionAtMostEveryFiveSeconds) {
  StartOn(Kwai);
  std::vector<int> triggers;
  WebGLJSGC::Initialize(nullptr, [&](int value) { triggers.push_back(value); });
  // The bytes are reported first, then time passes, and then the collector decides.
  const auto report = [](int megabytes, float seconds) {
    Send("OnRecordGLBufferData", std::to_string(megabytes * 1024 * 1024));
    RunFrames(1, seconds);
    SRPTime::Update();
    WebGLJSGC::Update();
  };
  // 60 MB alone trigger nothing even after 10 seconds, but 60 + 50 = 110 MB do, with 10000 per
  // megabyte: 1100000. The next 2000 MB come 4.5 seconds later and are held back. One second more
  // and the sum of 4000 MB gives 40000000. That sum in bytes is beyond a signed 32-bit number.
  report(60, 10);
  report(50, 1);
  report(2000, 4.5f);
  EXPECT_THAT(triggers, testing::ElementsAre(1100000));
  report(2000, 1);
  EXPECT_THAT(triggers, testing::ElementsAre(1100000, 40000000));
  // The callback refers to the local vector, so it is taken out again.
  WebGLJSGC::Initialize(nullptr, nullptr);
}

TEST_F(PageTest, SdkResultsKeepOrDropTheirCallbackByType) {
  ASSERT_TRUE(RunLua(R"(sdk, heard = QZSDK.QZSDKManagerHandler.Instance, ""
                        function Hear(text) heard = heard .. text end
                        sdk:PostFunMessage("pay", "{}", Hear))"));
  EXPECT_TRUE(page.CallsOf("JS_QZ_PostFunMessage").empty());

  NeedSdk();
  ASSERT_TRUE(RunLua(R"(sdk:PostFunMessage("pay", "{}", Hear))"));
  const std::string kept = LastArg("JS_QZ_PostFunMessage", 2).AsString();
  // Each pay message gets an id of its own, while clipboard calls share a fixed one. With x still
  // pending, the callback given with z is not taken, or error would be raised. The entry of x is
  // removed before its callback runs, so the nested call can register y, which then hears d.
  ASSERT_TRUE(RunLua(R"(sdk:PostFunMessage("pay", "{}", Hear)
                        sdk:copyToClipboard("x", function() sdk:copyToClipboard("y", Hear) end)
                        sdk:copyToClipboard("z", error))"));
  const std::string once = LastArg("JS_QZ_PostFunMessage", 2).AsString();

  // The type decides what becomes of the callback: "complete" calls and keeps it, "done" calls and
  // drops it, and "delete" drops it without a call. A "-" reaching Hear would show up in the final
  // text.
  SendResult(kept, "complete", "a");
  SendResult(kept, "complete", "b");
  SendResult(kept, "delete", "-");
  SendResult(kept, "complete", "-");
  SendResult(once, "done", "c");
  SendResult(once, "done", "-");
  SendResult("JS_QZ_CopyToClipboard", "done", "-");
  SendResult("JS_QZ_CopyToClipboard", "done", "d");
  EXPECT_TRUE(RunLua("assert(heard == 'abcd', heard)"));

  ExpectLog("A result message is not JSON");
  Send("GetQZCallbackResult", "{\"res\": secret", "QZSDKManagerHandler");
  // The malformed message may hold private data, so the log reports the failure without quoting
  // it.
  EXPECT_EQ(CountLog("secret"), 0);
}

TEST_F(PageTest, ALoginGoesToTheSdkAndComesBackByTheNavigationCallback) {
  NeedSdk();
  QZSDKManagerHandler::Instance().SetNavigaCallBack(&WebGLChannelAgent::OnNavigaCallBack);
  std::string result;
  WebGLChannelAgent::LoginEvent = [&](const std::string& text) { result = text; };
  WebGLChannelAgent::Login("{}");
  EXPECT_EQ(LastArg("JS_QZ_PostFunMessage", 0).AsString(), "call_login");
  // The result is itself a JSON list in a string. Its first item names the handler and the second
  // is what LoginEvent receives.
  SendResult("navigaCallBack", "complete", R"([\"LoginCallBack\", \"token\"])");
  // The event is static and refers to the local result.
  WebGLChannelAgent::LoginEvent = nullptr;
  EXPECT_EQ(result, "token");
}

TEST_F(PageTest, TheSdkConfigurationIsAskedForUntilItIsSound) {
  // An unsound answer gives nil and is not kept, so the next call asks the page again and can
  // succeed.
  for (const auto& [text, reason] : {std::pair{"", "获取到的Json为空"}, {"{", "not JSON"}, {"[]", "no JSON object"}}) {
    ExpectLog(reason);
    page.answers["JS_QZ_GetSdkConfig"] = text;
    EXPECT_TRUE(RunLua("assert(QZSDK.QZSDKManagerHandler.Instance:GetSdkConfig() == nil)")) << text;
  }
  // The 200 nested lists lie beside the data that is needed, and such depth must not make the
  // configuration unreadable.
  page.answers["JS_QZ_GetSdkConfig"] =
      R"({"data": {"abc": "1"}, "deep": )" + std::string(200, '[') + std::string(200, ']') + "}";
  EXPECT_TRUE(RunLua("assert(QZSDK.QZSDKManagerHandler.Instance:GetSdkConfig().data.abc == '1')"));

  WebGLUpdateUrl::curUpdateUrl = "https://cdn/game/Web/Mobile/StreamingAssets";
  ASSERT_TRUE(RunLua("WebGLJSUtility.WebJS_OpenConsole()"));
  // The console script lies next to the Web folder, so the last three parts of the update address
  // are cut off.
  EXPECT_EQ(LastArg("WebJS_OpenConsole", 0).AsString(), "https://cdn/game/vconsole.min.js");
}

TEST_F(PageTest, AdvertsAndKeysExistOnTheirHost) {
  // The two WX instances are nil until Weixin is the host, so scripts have to test for them.
  EXPECT_TRUE(
      RunLua("assert(not WXRewardedVideo.Instance and not WXKeyboardInput.Instance and QGRewardedVideo.Instance)"));
  StartOn(Weixin);
  ASSERT_TRUE(RunLua(R"(heard = ""
                        function Hear(value) heard = heard .. tostring(value) .. " " end
                        WXRewardedVideo.Instance:CreateAd("unit", Hear, Hear)
                        WXKeyboardInput.Instance:AddOnKeyDownListener(Hear))"));
  Answer("CreateAd", 1, {true});
  Answer("CreateAd", 2, {false});
  Answer("SetKeyCallbacks", 0, {"w"});
  ASSERT_TRUE(RunLua("WXKeyboardInput.Instance:RemoveOnKeyDownListener(Hear)"));
  // The page still holds the callback, but the key no longer reaches the removed listener. A
  // failed showing also leaves the advert marked as loaded.
  Answer("SetKeyCallbacks", 0, {"s"});
  EXPECT_TRUE(RunLua("assert(heard == 'true false w ' and WXRewardedVideo.Instance:AdLoadSucc(), heard)"));
}

TEST_F(PageTest, TheHostKeyboardEditsAClickedField) {
  auto* object = New<SceneObject>("Field", RectTransform::kType);
  auto* field = object->AddComponent<InputField>();
  auto* link = object->AddComponent<WxInputField>();
  field->SetText("old");
  PointerEvent event;
  StartOn(Android);
  // On a native app the click must not open the page's keyboard.
  link->OnPointerClick(event);
  EXPECT_TRUE(page.CallsOf("ShowKeyboard").empty());

  StartOn(MGC);
  link->OnPointerClick(event);
  EXPECT_EQ(LastArg("ShowKeyboard", 0).AsString(), "old");
  Answer("ShowKeyboard", 3, {"new"});
  // Leaving the field ends the editing, so an answer that arrives afterwards must not change the
  // text.
  link->OnPointerExit(event);
  Answer("ShowKeyboard", 3, {"late"});
  EXPECT_EQ(field->GetText(), "new");

  link->OnPointerClick(event);
  // Destroying the field while the keyboard is open hides it, the second time in this test. The
  // callback held by the page must then cope with a field that is gone.
  DestroyImmediate(object);
  Answer("ShowKeyboard", 3, {"gone"});
  EXPECT_EQ(page.CallsOf("HideKeyboard").size(), 2u);
}

TEST_F(PageTest, OnThePlainWebHostAClassicFieldIsEditedByThePagesTextEntry) {
  const auto fieldOn = [](WebGLPlatType host) {
    StartOn(host, "pcWeb");
    auto* object = New<SceneObject>("Field", RectTransform::kType);
    auto* label = New<SceneObject>("Text", RectTransform::kType)->AddComponent<Text>();
    label->GetTransform().SetParent(&object->GetTransform(), false);
    label->SetFont(&NewBoxFont(U"abc"));
    auto* field = object->AddComponent<InputField>();
    field->textComponent = label;
    field->SetText("abc");
    object->AddComponent<WxInputField>();
    return field;
  };
  // The same object is built on both hosts, and on MGC it does not end up with a WebGLInput.
  EXPECT_EQ(fieldOn(MGC)->GetObject().GetComponent<WebGLInput>(), nullptr);

  InputField& field = *fieldOn(Web);
  ASSERT_NE(field.GetObject().GetComponent<WebGLInput>(), nullptr);
  field.Select();
  RunFrames(2);
  ASSERT_EQ(page.CallsOf("WebGLInputCreate").size(), 1u);
  EXPECT_EQ(LastArg("WebGLInputCreate", 6).AsString(), "abc");
  // The text the page reports replaces the whole content, not just the part typed.
  Answer("WebGLInputOnValueChange", 1, {0, "abcab"});
  EXPECT_EQ(field.GetText(), "abcab");
}

class AndroidBridgeTest : public ScriptTest {
 protected:
  AndroidBridgeTest() {
    // Makes sure the scheduler exists before an answer comes in from another thread.
    Velmora::SdkScheduler::Instance();
    Velmora::BindDeviceBridges(globals);
    // select("#") also counts nil at the end, so missing values appear as "nil" in the text. The
    // extra parentheses keep a single value from each select.
    EXPECT_TRUE(RunLua(R"(heard = ""
      function Hear(name)
        return function(...)
          heard = heard .. name
          for i = 1, select("#", ...) do heard = heard .. " " .. tostring((select(i, ...))) end
          heard = heard .. "; "
        end
      end)"));
  }

  /// Calls the listener that was the last argument of the method's call, from another thread.
  void Answer(std::string_view call, size_t index, std::string_view method,
              std::initializer_list<HostValue> args = {}) {
    // The thread is joined before Answer returns, so answers keep the order of the calls while
    // still arriving from a foreign thread.
    const HostValue listener = android.CallsOf(call).at(index).args.back();
    std::thread([&] { (*listener.Get<std::shared_ptr<AndroidListener>>())->Invoke(method, args); }).join();
  }

  testing::AssertionResult Heard(std::string_view text) {
    // Empties the text after a match, so the next check sees new calls alone. The expected text
    // must not hold single quotes.
    return RunLua(fmt::format("assert(heard == '{}', heard) heard = ''", text));
  }

  SimulatedHost android{SimulatedHost::Seam::Android};
};

TEST_F(AndroidBridgeTest, VoiceAnswersReachTheScriptsOnlyInTheFrameAndErrorsGoToTheLatest) {
  ASSERT_TRUE(RunLua(R"(AudioVoice.InitFeesVoice("app", "key", "me", "server", 1, Hear("init"))
                        AudioVoice.StartPlay("file", Hear("play"))
                        AudioVoice.StopRecorder(Hear("record")))"));
  // The voice functions share one listener, which sorts the answers by method name.
  EXPECT_EQ(android.CallsOf("setListener").size(), 1u);
  Answer("setListener", 0, "onErrorCallback", {"7", "busy"});
  Answer("setListener", 0, "onInitCallback", {true, "ok"});
  Answer("setListener", 0, "onPlayerCallback");
  Answer("setListener", 0, "onRecorderCallback", {"id", "text"});
  Answer("setListener", 0, "onSpeechToTextCallback", {"id", "text"});
  EXPECT_TRUE(Heard(""));
  RunFrames();
  // The error goes to the recorder's callback, as that was given last, and does not use it up. The
  // init answer has the user name "me" put in, and a play answer without arguments is filled with
  // true 0 0. The speech text has no taker and is dropped.
  EXPECT_TRUE(Heard("record false 7 busy; init true me ok; play true 0 0; record true id text; "));
}

TEST_F(AndroidBridgeTest, PlayerRecorderAndNetworkKeepTheirLatestCallback) {
  ASSERT_TRUE(RunLua(R"(AudioPlayer.Play("a", Hear("old")) AudioRecorder.Start(Hear("recorder"))
                        NetWorkState.SetNetWorkStateListener(nil))"));
  Answer("setListener", 0, "onComplete");
  Answer("setListener", 1, "onComplete", {false, 3, "full"});
  Answer("setListener", 2, "onComplete", {2, "wifi"});
  // The new callbacks are set while the first answers still wait for a frame. The player's answer
  // then goes to "new" and "old" hears nothing. A network listener is told the known state at
  // once, and hears it again when the waiting answer is delivered.
  ASSERT_TRUE(RunLua(R"(AudioPlayer.Play("b", Hear("new")) NetWorkState.SetNetWorkStateListener(Hear("net")))"));
  EXPECT_TRUE(Heard("net 2 wifi; "));
  RunFrames();
  EXPECT_TRUE(Heard("new; recorder false 3 full; net 2 wifi; "));
}

TEST_F(AndroidBridgeTest, EachPickAnswersToItsOwnRequest) {
  android.answers["toString"] = "/object.png";
  ASSERT_TRUE(
      RunLua(R"(ImagePicker.PickFromPhoto(512, 64, Hear("one")) ImagePicker.PickFromPhoto(512, 64, Hear("two")))"));
  // The second request is answered first, and the names show that callbacks are bound to their
  // requests. A Java object is passed on as the text of its toString, and an empty value as nil.
  Answer("pickFromPhoto", 1, "onPick", {AndroidObject{5}, HostValue()});
  Answer("pickFromPhoto", 0, "onPick", {"/a.png", "/b.png"});
  RunFrames();
  EXPECT_TRUE(Heard("two /object.png nil; one /a.png /b.png; "));
}

TEST_F(AndroidBridgeTest, ARepeatingNotificationCarriesItsIntervalInMilliseconds) {
  // An era counts as 100 years of 365 days: 36500 * 86400000 = 3153600000000 ms, which is too
  // large for 32 bits. A week is 7 * 86400000, unit 8 a quarter of an hour, and unit 9 yields 0.
  for (const auto& [unit, millis] :
       {std::pair{"Era", 3153600000000}, {"Week", 604800000}, {"IntToEnum(8)", 900000}, {"IntToEnum(9)", 0}}) {
    ASSERT_TRUE(
        RunLua(fmt::format("LocalNotification.SendRepeatingNotification(1, 5, CalendarUnit.{}, 't', 'm')", unit)));
    EXPECT_EQ(android.CallsOf("SetRepeatingNotification").back().args[2].AsDouble(), millis) << unit;
  }
}

}  // namespace
}  // namespace Quorvel
