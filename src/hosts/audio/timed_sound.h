#pragma once

#include <string>

#include "foundation/tables/bridge.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

/// A sound on the host's player, timed from the moment it was enabled: it starts at once, or after `startTime` if
/// it also has an `endTime`, and stops at `endTime` or when disabled. The classic and the entity audio sources are
/// two shells over it.
struct TimedSound {
  using AudioHandle = WebGLBridge::AudioHandle;
  /// What plays and stops the sound: the host's own player unless a shell says otherwise.
  using PlayFunction = AudioHandle (*)(const std::string& path, bool isLoop, std::function<void()> playEndCallback);
  using StopFunction = void (*)(const AudioHandle& handle);
  static AudioHandle PlayOnHost(const std::string& path, bool isLoop, std::function<void()> playEndCallback);
  static void StopOnHost(const AudioHandle& handle);

  PlayFunction play = &PlayOnHost;
  StopFunction stop = &StopOnHost;

  std::string path;
  bool isLoop = false;
  /// Seconds after enabling. A sound with a delay starts only if it also has an end time.
  float startTime = 0;
  /// Seconds after enabling; 0 for none.
  float endTime = 0;
  WebGLBridge::AudioHandle clipItem;
  bool isPlaying = false;
  float cgEnableTime = 0;

  void Enable();
  void Update();
  void Disable() { Stop(); }
  void Reset();

 private:
  void Play();
  void Stop();
};

/// Plays one sound on the host's player while its object is enabled.
class WebGLWXAudioSource : public Behaviour {
  ENGINE_OBJECT(WebGLWXAudioSource, Behaviour);

 public:
  void Describe(Fields& f) override;

  TimedSound sound;

 private:
  void OnEnable() override { sound.Enable(); }
  void OnUpdate() override { sound.Update(); }
  void OnDisable() override { sound.Disable(); }
};

}  // namespace Quorvel
