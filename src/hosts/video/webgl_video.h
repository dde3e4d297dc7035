#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/objects/object.h"

namespace Engine {
class RectTransform;
}

namespace Quorvel {

class WebGLVideoSetting;

/// Plays the game's video clips, on two independent players: the main one on the root's video canvas, and a second on
/// any interface object. A request to a busy player is ignored. Any other ends in its end or error callback, unless it
/// is stopped. With a cache, a clip is downloaded whole and kept. Main thread only.
class WebGLVideo {
 public:
  using Callback = std::function<void()>;

  /// Null changes nothing.
  static void SetVideoSetting(const WebGLVideoSetting* setting);
  static void OnGameStop();

  static bool CanPlayVideo();
  /// Whether the main player is busy.
  static bool IsPlaying();
  static bool IsSupportPreload();
  /// Brings the clip into the cache. Without a cache, or for an unknown name, nothing is called.
  static void PreloadVideo(std::string_view assetName, std::function<void(bool)> callback);

  /// The clip covers `rect`, or without one the whole canvas.
  static void PlayVideoByName(std::string_view assetName, Callback startCallback, Callback endCallback,
                              Callback errorCallback, RectTransform* rect);
  static void PlayVideo(const std::string& url, Callback startCallback, Callback endCallback, Callback errorCallback,
                        RectTransform* rect);
  /// On the second player. The path's first part is any active object of that name.
  static void PlayVideoByNameOnPath(std::string_view assetName, Callback startCallback, Callback endCallback,
                                    Callback errorCallback, const std::string& rawImagePath);
  /// Stops both players, and calls nothing.
  static void StopVideo();
};

}  // namespace Quorvel
