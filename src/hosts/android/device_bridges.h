#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/objects/object.h"

namespace Quorvel {
class AndroidListener;
}

// The device services of the Android side. Each call throws `AndroidError` when that side cannot make it. Callbacks run
// on the main thread, and unless said otherwise a bridge keeps only the latest of each kind.
namespace Velmora {

/// Voice chat. An error goes to whichever operation was last given a completion.
class AudioVoice {
 public:
  /// On failure, the two texts are the error's code and message.
  using Complete = std::function<void(bool ok, const std::string&, const std::string&)>;

  static void InitFeesVoice(const std::string& appID, const std::string& appKey, const std::string& openID,
                            const std::string& serverInfo, int language, const Complete& complete);
  static void StartRecorder();
  static bool StartRecorder2();
  /// Completes with the recording's file id.
  static void StopRecorder(const Complete& complete);
  static void StartPlay(const std::string& fileID, const Complete& complete);
  static void StopPlay();
};

class AudioPlayer {
 public:
  static void Play(const std::string& uri, std::function<void()> complete);
  static void Stop();
};

class AudioRecorder {
 public:
  using Complete = std::function<void(bool status, int error, const std::string& message)>;

  static bool Start(Complete complete);
  static std::string Stop();
  static bool StartRecorder(Complete complete);
  static void StopRecorder();
};

class ClipboardTool {
 public:
  static void CopyTextToClipboard(const std::string& text);
  static std::string GetTextClipboard();
};

/// Each request answers to its own completion.
class ImagePicker {
 public:
  using Path = std::optional<std::string>;
  using Complete = std::function<void(const Path& pickedPath, const Path& scaledPath)>;

  static void PickFromCamera(int pickSize, int scaleSize, Complete complete);
  static void PickFromPhoto(int pickSize, int scaleSize, Complete complete);
};

/// A listener that no operation hands to the Android side at present.
class ImageTool {
 public:
  /// Called once, and cleared.
  static inline std::function<void(bool status, const std::string& json)> CompleteDelegate;

  static std::shared_ptr<Quorvel::AndroidListener> ImageToolListener();
};

class LocalNotification {
 public:
  /// `Quarter` is a quarter of an hour.
  enum class CalendarUnit { Era, Year, Month, Day, Hour, Minute, Second, Week, Quarter };

  static void SendNotification(int id, int64_t triggerAtMillis, const std::string& title, const std::string& message);
  static void SendRepeatingNotification(int id, int64_t triggerAtMillis, CalendarUnit repeatInterval,
                                        const std::string& title, const std::string& message);
  static void CancelAllNotifications(int maxID);
};

class NetWorkState {
 public:
  using Callback = std::function<void(int state, const std::string& message)>;

  /// The callback hears the last known state at once, and then every change. Null ends that.
  static void SetNetWorkStateListener(Callback callback);
};

class WebView {
 public:
  static void Open(const std::string& url);
};

}  // namespace Velmora
