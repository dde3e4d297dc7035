#pragma once

#include <atomic>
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

  /// Silent until it reads its stored form.
  AudioClip();
  explicit AudioClip(std::shared_ptr<const Sound> sound) : sound_(std::move(sound)) {}
  /// Decodes a sound file and keeps it, for a clip that is to be stored.
  Result<> LoadFileToStore(ByteSpan file);

  /// Two for any file with more.
  int Channels() const;
  float Seconds() const;
  int64_t ByteSize() const override;
  /// As the file it was loaded from, which is decoded as it is read.
  void Describe(Fields& f) override;

 private:
  friend class AudioSource;
  void OnDestroy() override;

  std::shared_ptr<const Sound> sound_;
  Bytes storedFile_;
};

/// A volume that the sounds routed through it share; a change reaches those that are playing at once.
class AudioMixerGroup : public Asset {
  ENGINE_OBJECT(AudioMixerGroup, Asset);

 public:
  float Volume() const { return volume_; }
  /// Kept within 0 and 1.
  void SetVolume(float volume);
  void Describe(Fields& f) override;

 private:
  friend class AudioSource;
  std::shared_ptr<const std::atomic<float>> Gain();

  float volume_ = 1;
  std::shared_ptr<std::atomic<float>> gain_;
};

/// Plays one clip at a time, from where its object stands as far as its spatial blend says. It starts only when told
/// to, and stops when disabled.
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
  AudioMixerGroup* OutputAudioMixerGroup() const { return mixerGroup_.Get(); }
  /// Takes effect at the next Play.
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { mixerGroup_ = group; }
  /// 0 is flat, 1 fully positional: attenuated by distance from the audio listener and panned to its side. Kept within
  /// 0 and 1; a change reaches a playing sound at the next frame.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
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
  Ref<AudioMixerGroup> mixerGroup_;
  std::shared_ptr<Voice> voice_;
  float volume_ = 1;
  float pitch_ = 1;
  float startTime_ = 0;
  float spatialBlend_ = 0;
  bool loop_ = false;
};

}  // namespace Engine
