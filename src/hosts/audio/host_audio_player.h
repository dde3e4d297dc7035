#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/tables/bridge.h"

namespace Quorvel {

class WebGLWXAudioSetting;

/// The calls that every host's audio player takes. On its own it is the player of a host without sound.
/// A handle names one play: once that is over, or given to another player, it stops nothing. Main thread only.
class HostAudioPlayer {
 public:
  using AudioHandle = WebGLBridge::AudioHandle;
  using EndCallback = std::function<void()>;

  virtual ~HostAudioPlayer() = default;

  virtual void Initialize() {}
  virtual void Update() {}
  virtual void OnGameStop() {}

  virtual void SetAudioSetting(const WebGLWXAudioSetting& /*setting*/) {}
  /// Sets the volume of the music or of the effects, also for what is playing.
  virtual void SetVolume(float /*volume*/, bool /*isBgm*/) {}

  /// Replaces the music. At volume 0 it waits for the volume to be raised.
  virtual void PlayBgm(std::string /*path*/) {}
  virtual void StopBgm() {}
  /// Null, and no callback ever, when the effect is refused.
  virtual AudioHandle PlayAudioClip(const std::string& /*path*/, bool /*isLoop*/, EndCallback /*playEndCallback*/) {
    return nullptr;
  }
  virtual void StopAudioClip(const IAudioHandler* /*handle*/) {}
};

/// Plays nothing either, but gives a handle for every effect.
class IdleAudioPlayer final : public HostAudioPlayer {
 public:
  AudioHandle PlayAudioClip(const std::string&, bool, EndCallback) override {
    return std::make_shared<IAudioHandler>();
  }
};

}  // namespace Quorvel
