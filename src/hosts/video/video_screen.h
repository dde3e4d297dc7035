#pragma once

#include <functional>
#include <string>

#include "platform/math/vector.h"
#include "platform/objects/loop/routine.h"
#include "platform/objects/object.h"

namespace Engine {
class RawImage;
class RenderTexture;
class SceneObject;
class VideoPlayer;
}  // namespace Engine

namespace Quorvel {

/// Shows one clip at a time in a raw image, and tells its caller of the start and then of the end or an error.
class VideoScreen {
 public:
  using Callback = std::function<void()>;
  struct Callbacks {
    Callback onStart, onEnd, onError;
  };
  /// Where a clip is to show.
  struct Target {
    /// Gets the player and its audio source.
    SceneObject* holder;
    RawImage* image;
    Vector2Int size;
  };
  enum class TextureAfterEnd { Released, Kept };

  explicit VideoScreen(TextureAfterEnd textureAfterEnd) : textureAfterEnd_(textureAfterEnd) {}

  /// From `Accept` until the request has ended, through any download.
  bool IsPlaying() const { return isPlaying_; }
  /// Begins a request, unless one is under way.
  bool Accept(Callbacks callbacks);
  /// Changes whenever a request ends, so that late news of its download can be told apart.
  int RequestId() const { return requestId_; }

  /// `onUnplayable` runs before the error callback if the fault lies with the file.
  void Show(const Target& target, std::string url, Callback onUnplayable);
  /// Ends the request with its error callback.
  void Fail();
  /// Ends the request without a word.
  void Stop();

 private:
  void Attach(SceneObject& holder);
  void FitTexture(Vector2Int size);
  void ReleaseTexture();
  Routine WatchPlayer();
  void OnStarted();
  void OnEnded();
  void OnError(std::string_view reason);
  /// Gives the callbacks that have not run.
  Callbacks Release();

  const TextureAfterEnd textureAfterEnd_;
  Ref<VideoPlayer> player_;
  Ref<RenderTexture> texture_;
  Ref<RawImage> image_;
  Callbacks callbacks_;
  Callback onUnplayable_;
  bool isPlaying_ = false;
  int requestId_ = 0;
  RoutineHost watch_;
};

}  // namespace Quorvel
