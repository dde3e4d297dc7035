#pragma once

#include <memory>
#include <string>

#include "platform/graphics/resources/picture.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

class AudioClip;
class AudioSource;
class RenderTexture;
class Texture2D;
class VideoDecoder;

/// Which side of the target a video fills. Along the other it is centred, and cropped or given black bars.
enum class VideoAspect { FitVertically, FitHorizontally };

/// Fetches a video file whole and plays it into a render texture, in real time. It stops when disabled.
class VideoPlayer : public Behaviour {
  ENGINE_OBJECT(VideoPlayer, Behaviour);

 public:
  VideoPlayer();
  ~VideoPlayer() override;

  /// Starts again with whatever `url` is now. Ends in onPrepared or onError, in a later frame, unless it is stopped.
  void Prepare();
  /// Prepares first if need be.
  void Play();
  /// Also drops what was prepared. So do the end and an error, before they are told.
  void Stop();
  bool IsPrepared() const { return decoder_ != nullptr; }
  bool IsPlaying() const { return IsPrepared() && playWanted_; }
  /// Being prepared, or prepared.
  bool IsBusy() const { return preparing_ || IsPrepared(); }

  /// Any address that WebRequest::Get takes, or a local path.
  std::string url;
  Ref<RenderTexture> targetTexture;
  VideoAspect aspect = VideoAspect::FitVertically;
  /// Plays the sound track. Without one the video is silent.
  Ref<AudioSource> audioSource;

  Listeners<> onPrepared;
  Listeners<> onEnded;
  Listeners<std::string_view> onError;

 private:
  Routine Fetch();
  void OnUpdate() override;
  void OnDisable() override { Stop(); }
  void StartSound();
  void ShowPicture(RenderTexture& target);
  void Abort(std::string reason);

  std::unique_ptr<VideoDecoder> decoder_;
  bool preparing_ = false;
  bool playWanted_ = false;
  double startTime_ = 0;  ///< Zero until the first picture.
  Ref<AudioClip> sound_;
  Ref<Texture2D> upload_;
  std::vector<Color32> scaled_;
  Picture framed_;
};

}  // namespace Engine
