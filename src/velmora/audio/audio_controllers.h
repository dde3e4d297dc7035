#pragma once

#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine

namespace Velmora {

class AudioItem;
class AudioSourcePool;
struct AudioSubItem;

/// What the one who asked for a sound may do with it.
class IAudioPlayer {
 public:
  virtual ~IAudioPlayer() = default;
  virtual bool IsPlaying() const = 0;
  /// Fades out where the sound has a fade-out; a second Stop starts the fade again.
  virtual void Stop() = 0;
};

/// One play of an AudioItem. Made set up but silent: Play starts it, Update runs it every frame while it plays, and
/// FinshAudio, once, gives its source back.
class IAudioController : public IAudioPlayer {
 public:
  /// Seconds until the clip ends; 0 for a sound that is not playing.
  virtual float LeftTime() const = 0;
  virtual void SetPosition(Vector3 position) = 0;
  /// The sound then follows the transform while it lives.
  virtual void SetTransform(Transform* transform) = 0;
  virtual void Play() = 0;
  virtual void Update() = 0;
  virtual void FinshAudio() = 0;
};

using AudioController = std::shared_ptr<IAudioController>;

/// Stands for a play that did not happen: it never plays, and every call does nothing.
class AudioDummyController final : public IAudioController {
 public:
  static const AudioController& Default();

  bool IsPlaying() const override { return false; }
  void Stop() override {}
  float LeftTime() const override { return 0; }
  void SetPosition(Vector3) override {}
  void SetTransform(Transform*) override {}
  void Play() override {}
  void Update() override {}
  void FinshAudio() override {}
};

/// Plays one source with a delay and fades in and out by real time. The fade-in counts from Play, delay included.
struct AudioItemPlayer {
  void Play();
  void Stop();
  void Update();
  bool IsPlaying() const;
  bool IsFadeout() const { return stopTime > 0; }
  float PlayTime() const;
  float TotalTime() const;

  Ref<AudioSource> source;
  float delay = 0;
  float fadeinTime = 0;
  float fadeoutTime = 0;
  float startTime = -1;
  float stopTime = -1;
  float volume = 0;  ///< The full volume, as the source had it at Play.
};

/// One sub-item on one pooled source, looping or not.
class AudioSingleController final : public IAudioController {
 public:
  AudioSingleController(std::shared_ptr<AudioSourcePool> pool, Ref<AudioItem> item, const AudioSubItem& subItem,
                        bool loop);

  bool IsPlaying() const override { return player_.IsPlaying(); }
  void Stop() override { player_.Stop(); }
  float LeftTime() const override;
  void SetPosition(Vector3 position) override;
  void SetTransform(Transform* transform) override;
  void Play() override { player_.Play(); }
  void Update() override;
  void FinshAudio() override;

 private:
  Ref<AudioItem> item_;
  std::shared_ptr<AudioSourcePool> pool_;
  Ref<AudioSource> source_;
  AudioItemPlayer player_;
  Ref<Transform> trans3D_;
  bool finished_ = false;
};

/// Plays the sub-items in turn on one source, each with its own draws, until stopped.
class AudioSequenceController final : public IAudioController {
 public:
  AudioSequenceController(std::shared_ptr<AudioSourcePool> pool, Ref<AudioItem> item, Ref<AudioSource> source);

  /// Always, until stopped; then while the fade-out runs.
  bool IsPlaying() const override;
  void Stop() override;
  float LeftTime() const override;
  void SetPosition(Vector3 position) override;
  void SetTransform(Transform* transform) override;
  void Play() override;
  void Update() override;
  void FinshAudio() override;

 private:
  void PlayCurrentSubItem();

  Ref<AudioItem> item_;
  std::shared_ptr<AudioSourcePool> pool_;
  Ref<AudioSource> source_;
  AudioItemPlayer player_;
  bool stopped_ = false;
  bool finished_ = false;
  int playIndex_ = 0;
  Ref<Transform> trans3D_;
};

}  // namespace Velmora
