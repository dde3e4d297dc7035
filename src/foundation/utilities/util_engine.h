#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/objects/log.h"
#include "platform/objects/object.h"
#include "platform/script/script_value.h"

namespace Engine {
class Texture2D;
class Tween;
class WebForm;
}  // namespace Engine

namespace Quorvel {

/// One-shot web requests and small utilities, mostly for the scripts. Main thread only.
///
/// A request is never retried. Its callback may be empty; it is called in a later frame, or never if the game restarts
/// first. Time-outs are in seconds.
class UtilEngine {
 public:
  /// `text` is the answer's body, or the reason for the failure. An HTTP error status is a failure.
  using Complete = std::function<void(bool ok, const std::string& text)>;
  /// Plain values outlive the script state; a table or a function reads as nil once its state is gone.
  using CacheValue = std::variant<std::monostate, bool, double, std::string, Ref<Object>, ScriptValue>;

  /// The file cache that some hosts keep. The start-up root fills it in.
  struct HostFileCache {
    /// 0 when the host has no such file.
    std::function<int32_t(const std::string& url)> sizeOf;
    std::function<void(const std::string& url, std::span<uint8_t> bytes)> read;
  };

  static constexpr int kDefaultTimeout = 60;
  static inline HostFileCache hostFileCache;

  static void RequestGet(const std::string& url, Complete complete = {}, int timeout = kDefaultTimeout);
  /// Sends the text form-encoded.
  static void RequestPost(const std::string& url, std::string_view postData, Complete complete = {},
                          int timeout = kDefaultTimeout);
  /// Marks the text as JSON, yet form-encodes it all the same: the services expect that.
  static void RequestPostJson(const std::string& url, std::string_view postData, Complete complete,
                              int timeout = kDefaultTimeout);
  /// Without a callback, the outcome is logged.
  static void RequestPostWWWForm(const std::string& url, const WebForm& postData, Complete complete = {},
                                 int timeout = kDefaultTimeout);
  /// Replaces the file only once the whole answer has come.
  static void Download(const std::string& url, const std::string& path, Complete complete,
                       int timeout = kDefaultTimeout);
  /// PUTs the file. False, with no callback, when it cannot be read.
  static bool Upload(const std::string& url, const std::string& path, Complete complete, int timeout = kDefaultTimeout);

  /// The cache lasts as long as the process, through restarts.
  static void CacheData(const std::string& key, CacheValue value);
  static void DelCacheData(const std::string& key);
  static CacheValue GetCacheData(const std::string& key);

  static Tween& TweenTo(std::function<void(float)> setter, float start, float end, float duration);
  static void SetFilterLogType(LogType type);
  /// Has no effect; the scripts reach the clipboard through ClipboardTool.
  static void CopyToClipboard(std::string_view /*content*/) {}
  /// There is no signing on this platform: logs that, and gives the empty text.
  static std::string SHA256WithRSA(std::string_view contentForSign, std::string_view privateKey);

  /// Takes a PNG or JPEG file as Base64, with or without a "data:" prefix. Null if the text is not Base64; a blank
  /// texture of the given size if it holds no picture.
  static Texture2D* Base64StringToTexture(std::string base64Str, int width, int height);
  /// Null unless the host's file cache holds `url`. Calls `loadFun` if that is a picture.
  static Texture2D* LoadHeadRawImage(const std::string& url, const std::function<void()>& loadFun);
  /// Writes a JPEG file, framed if there is a usable `frame`.
  static bool SaveScreenshot(const Texture2D& source, const std::string& path, const Texture2D* frame);
};

}  // namespace Quorvel
