#pragma once

#include <memory>

#include "platform/assets/asset.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/objects/component.h"

namespace Engine {

struct Sound;
struct Voice;

/// A decoded sound. Destroying it unloads it and silences whoever plays it.
class AudioClip : public Asset {
  ENGINE_OBJECT(AudioClip, Asset);

 public:
  /// From the bytes of a sound file, or from a video's sound track.
  static Result<AudioClip*> Decode(ByteSpan file);

  explicit AudioClip(std::shared_ptr<const Sound> sound) : sound_(std::move(sound)) {}

  /// Two for any file with more.
  int Channels() const;
  float Seconds() const;
  int64_t ByteSize() const override;

 private:
  friend class AudioSource;
  void OnDestroy() override;

  std::shared_ptr<const Sound> sound_;
};

/// Plays one clip at a time, without any position in space. It starts only when told to, and stops when disabled.
class AudioSource : public Component {
  ENGINE_OBJECT(AudioSource, Component);

 public:
  AudioClip* Clip() const { return clip_.Get(); }
  /// Stops what is playing.
  void SetClip(AudioClip* clip);
  float Volume() const { return volume_; }
  /// Kept within 0 and 1.
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  /// From the start. Does nothing without a clip or while disabled.
  void Play();
  void Stop();
  /// Turns false at the clip's end, with or without a sound device.
  bool IsPlaying() const;

 private:
  void OnDisable() override { Stop(); }

  Ref<AudioClip> clip_;
  std::shared_ptr<Voice> voice_;
  float volume_ = 1;
  bool loop_ = false;
};

}  // namespace Engine
