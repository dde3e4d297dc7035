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
  float Pitch() const { return pitch_; }
  /// The speed, kept within 0.05 and 3.
  void SetPitch(float pitch);
  /// Seconds into the clip: where it plays, or where the next Play starts.
  float Time() const;
  /// Kept within the clip.
  void SetTime(float seconds);

  /// From the time set, which goes back to the start for the next Play. Does nothing without a clip or while disabled.
  void Play() { PlayDelayed(0); }
  /// Plays after `seconds` of silence, and counts as playing while it waits.
  void PlayDelayed(float seconds);
  void Stop();
  /// Turns false at the clip's end, with or without a sound device.
  bool IsPlaying() const;

 private:
  void OnDisable() override { Stop(); }

  Ref<AudioClip> clip_;
  std::shared_ptr<Voice> voice_;
  float volume_ = 1;
  float pitch_ = 1;
  float startTime_ = 0;
  bool loop_ = false;
};

}  // namespace Engine
