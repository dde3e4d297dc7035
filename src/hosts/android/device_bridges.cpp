#include "hosts/android/device_bridges.h"

#include <chrono>
#include <map>
#include <mutex>

#include "hosts/android/sdk_scheduler.h"
#include "hosts/seams/android_side.h"
#include "hosts/seams/host_callbacks.h"

namespace Velmora {
namespace {

using Quorvel::AndroidListener;
using Quorvel::AndroidSide;
using Quorvel::ArgAt;
using Quorvel::HostArgs;
using Quorvel::HostCallback;
using Quorvel::HostValue;
using Methods = std::vector<AndroidListener::Method>;
using Text = const std::string&;
using TwoTexts = std::function<void(Text, Text)>;

std::string Qualified(std::string_view name) { return fmt::format("com.velmora.android.{}", name); }

HostValue Call(std::string_view className, std::string_view method, std::initializer_list<HostValue> args = {}) {
  return AndroidSide::CallStatic(Qualified(className), method, args);
}

std::shared_ptr<AndroidListener> MakeListener(std::string_view interfaceName, Methods methods) {
  return std::make_shared<AndroidListener>(Qualified(interfaceName), std::move(methods));
}

/// A listener's method, for any thread. `handler` is copied there, so it must hold nothing of the scripts.
HostCallback OnMainThread(HostCallback handler) {
  return [handler = std::move(handler)](HostArgs args) {
    SdkScheduler::PostTask([handler, kept = std::vector(args.begin(), args.end())] { handler(kept); });
  };
}

/// Calls whatever is in the slot when the main thread gets to it.
template <class Delegate>
HostCallback ToSlot(const Delegate& slot) {
  return OnMainThread([&slot](HostArgs args) { Quorvel::CallWithHostArgs(slot, args); });
}

/// An Android class that is given its listener before the first call.
class ListenedClass {
 public:
  ListenedClass(std::string_view name, Methods methods)
      : name_(name), listener_(MakeListener(fmt::format("{}Listener", name), std::move(methods))) {}

  HostValue Call(std::string_view method, std::initializer_list<HostValue> args = {}) {
    if (listeningSide_ != AndroidSide::Generation()) {
      Velmora::Call(name_, "setListener", {listener_});
      listeningSide_ = AndroidSide::Generation();
    }
    return Velmora::Call(name_, method, args);
  }

 private:
  std::string_view name_;
  std::shared_ptr<AndroidListener> listener_;
  std::optional<int> listeningSide_;
};

struct VoiceSlots {
  TwoTexts RecorderDelegate, ErrorDelegate;
  /// No operation asks for speech to text at present.
  TwoTexts SpeechToTextDelegate;
  std::function<void()> PlayEndDelegate;
  std::function<void(bool, Text)> InitDelegate;
} voice;

ListenedClass audioVoiceClass("AudioVoice", {{"onRecorderCallback", ToSlot(voice.RecorderDelegate)},
                                             {"onPlayerCallback", ToSlot(voice.PlayEndDelegate)},
                                             {"onErrorCallback", ToSlot(voice.ErrorDelegate)},
                                             {"onSpeechToTextCallback", ToSlot(voice.SpeechToTextDelegate)},
                                             {"onInitCallback", ToSlot(voice.InitDelegate)}});

/// Sends later errors to `complete`, and gives it back in a form that can be called even if it is empty.
AudioVoice::Complete TakeVoiceErrors(const AudioVoice::Complete& complete) {
  const AudioVoice::Complete callable = complete ? complete : [](bool, Text, Text) {};
  voice.ErrorDelegate = std::bind_front(callable, false);
  return callable;
}

std::function<void()> playerComplete;
ListenedClass audioPlayerClass("AudioPlayer", {{"onComplete", ToSlot(playerComplete)}});

AudioRecorder::Complete recorderComplete;
ListenedClass audioRecorderClass("AudioRecorder", {{"onComplete", ToSlot(recorderComplete)}});

/// By request. They stay here, on the main thread, since the Android side drops its listeners on any.
std::map<int, ImagePicker::Complete> pickCompletions;

ImagePicker::Path PathOf(const HostValue& value) {
  if (const auto* object = value.Get<Quorvel::AndroidObject>())
    return AndroidSide::Call(*object, "toString").AsString();
  return value.IsNone() ? ImagePicker::Path() : value.AsString();
}

void Pick(std::string_view method, int pickSize, int scaleSize, ImagePicker::Complete complete) {
  static int lastRequest = 0;
  const int request = ++lastRequest;
  const HostCallback onPick = [request](HostArgs args) {
    const auto entry = pickCompletions.extract(request);
    if (entry) entry.mapped()(PathOf(ArgAt(args, 0)), PathOf(ArgAt(args, 1)));
  };
  Call("ImagePicker", method,
       {pickSize, scaleSize, MakeListener("ImagePickListener", {{"onPick", OnMainThread(onPick)}})});
  if (complete) pickCompletions.emplace(request, std::move(complete));
}

int64_t IntervalMillis(LocalNotification::CalendarUnit unit) {
  using namespace std::chrono;
  static constexpr milliseconds kIntervals[] = {days(36500), days(365),  days(30), days(1),    hours(1),
                                                minutes(1),  seconds(1), weeks(1), minutes(15)};
  const auto index = static_cast<size_t>(unit);
  return index < std::size(kIntervals) ? kIntervals[index].count() : 0;
}

/// Written on the Android side's threads.
class LastNetworkState {
 public:
  std::pair<int, std::string> Get() const {
    const std::lock_guard lock(mutex_);
    return {curState, curMsg};
  }

  void Set(HostArgs args) {
    const std::lock_guard lock(mutex_);
    curState = ArgAt(args, 0).AsInt();
    curMsg = ArgAt(args, 1).AsString();
  }

 private:
  mutable std::mutex mutex_;
  int curState = 0;
  std::string curMsg;
} lastNetworkState;

NetWorkState::Callback networkCallback;

void OnNetworkChange(HostArgs args) {
  lastNetworkState.Set(args);
  ToSlot(networkCallback)(args);
}

}  // namespace

void AudioVoice::InitFeesVoice(Text appID, Text appKey, Text openID, Text serverInfo, int language,
                               const Complete& complete) {
  voice.InitDelegate = [done = TakeVoiceErrors(complete), openID](bool ok, Text message) { done(ok, openID, message); };
  audioVoiceClass.Call("initVoice", {appID, appKey, openID, serverInfo, language});
}

void AudioVoice::StartRecorder() { audioVoiceClass.Call("startRecorder"); }
bool AudioVoice::StartRecorder2() { return audioVoiceClass.Call("startRecorder2").AsBool(); }

void AudioVoice::StopRecorder(const Complete& complete) {
  voice.RecorderDelegate = std::bind_front(TakeVoiceErrors(complete), true);
  audioVoiceClass.Call("stopRecorder");
}

void AudioVoice::StartPlay(Text fileID, const Complete& complete) {
  voice.PlayEndDelegate = std::bind_front(TakeVoiceErrors(complete), true, "0", "0");
  audioVoiceClass.Call("startPlay", {fileID});
}

void AudioVoice::StopPlay() { audioVoiceClass.Call("stopPlay"); }

void AudioPlayer::Play(Text uri, std::function<void()> complete) {
  playerComplete = std::move(complete);
  audioPlayerClass.Call("play", {uri});
}

void AudioPlayer::Stop() { audioPlayerClass.Call("stop"); }

bool AudioRecorder::Start(Complete complete) {
  recorderComplete = std::move(complete);
  return audioRecorderClass.Call("start").AsBool();
}

std::string AudioRecorder::Stop() { return audioRecorderClass.Call("stop").AsString(); }

bool AudioRecorder::StartRecorder(Complete complete) {
  recorderComplete = std::move(complete);
  return audioRecorderClass.Call("startRecorder").AsBool();
}

void AudioRecorder::StopRecorder() { audioRecorderClass.Call("stopRecorder"); }

void ClipboardTool::CopyTextToClipboard(Text text) { Call("ClipboardTool", "copyTextToClipboard", {text}); }
std::string ClipboardTool::GetTextClipboard() { return Call("ClipboardTool", "getTextClipboard").AsString(); }

void ImagePicker::PickFromCamera(int pickSize, int scaleSize, Complete complete) {
  Pick("pickFromCamera", pickSize, scaleSize, std::move(complete));
}

void ImagePicker::PickFromPhoto(int pickSize, int scaleSize, Complete complete) {
  Pick("pickFromPhoto", pickSize, scaleSize, std::move(complete));
}

std::shared_ptr<AndroidListener> ImageTool::ImageToolListener() {
  const auto complete = [](HostArgs args) {
    Quorvel::CallWithHostArgs(std::exchange(CompleteDelegate, nullptr), args);
  };
  return MakeListener("CallBack", {{"onCallback", OnMainThread(complete)}});
}

void LocalNotification::SendNotification(int id, int64_t triggerAtMillis, Text title, Text message) {
  Call("LocalNotification", "SetNotification", {id, triggerAtMillis, title, message, message});
}

void LocalNotification::SendRepeatingNotification(int id, int64_t triggerAtMillis, CalendarUnit repeatInterval,
                                                  Text title, Text message) {
  Call("LocalNotification", "SetRepeatingNotification",
       {id, triggerAtMillis, IntervalMillis(repeatInterval), title, message, message});
}

void LocalNotification::CancelAllNotifications(int maxID) {
  Call("LocalNotification", "CancelAllNotifications", {maxID});
}

void NetWorkState::SetNetWorkStateListener(Callback callback) {
  static const auto listener = MakeListener("NetWorkStateReceiverListener", {{"onComplete", OnNetworkChange}});
  if (callback) std::apply(callback, lastNetworkState.Get());
  networkCallback = std::move(callback);
  Call("NetWorkState", "setListener", {listener});
}

void WebView::Open(Text url) { Call("GameWebView", "open", {url}); }

}  // namespace Velmora
