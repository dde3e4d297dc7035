#pragma once

#include <string>

#include "foundation/tables/bridge.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

/// Plays one sound on the host's player while its object is enabled.
class WebGLWXAudioSource : public Behaviour {
  ENGINE_OBJECT(WebGLWXAudioSource, Behaviour);

 public:
  void Describe(Fields& f) override;

  std::string path;
  bool isLoop = false;
  /// Seconds after enabling. A sound with a delay starts only if it also has an end time.
  float startTime = 0;
  /// Seconds after enabling; 0 for none.
  float endTime = 0;

 private:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override { Stop(); }
  void Play();
  void Stop();

  WebGLBridge::AudioHandle clipItem;
  bool isPlaying = false;
  float cgEnableTime = 0;
};

}  // namespace Quorvel
