#pragma once

#include <atomic>
#include <memory>

#include "platform/media/media_decoder.h"
#include "platform/media/sound_device.h"
#include "platform/objects/transform.h"

namespace Engine {

/// One sound being played. The main thread and the device's thread share it.
struct Voice {
  std::shared_ptr<const Sound> sound;
  std::atomic<float> volume = 1;
  /// The volume of the mixer group it goes through, which may change while it plays; none is full volume.
  std::shared_ptr<const std::atomic<float>> groupVolume;
  std::atomic<float> pitch = 1;  ///< Frames of the sound per frame of output.
  std::atomic<bool> loop = false;
  std::atomic<bool> finished = false;  ///< Set by the mixer at the end, or by the owner to stop it.
  std::atomic<double> frame = 0;       ///< Where it plays, written by the mixer; the owner sets the start.
  size_t silentFrames = 0;             ///< Of output before the sound begins; the mixer's own once playing.
  /// Of each side, from where the listener hears it; the mixer sets them at the start and at each frame.
  std::atomic<float> left = 1;
  std::atomic<float> right = 1;

  // Main thread only.
  Ref<Transform> emitter;  ///< Where it sounds from; none is flat.
  float spatialBlend = 0;  ///< 0 flat, 1 fully placed.
};

/// Adds up the playing voices, each placed by where the audio listener hears it from at the start of each frame. The
/// device is opened at the first sound and closed when the application shuts down.
class AudioMixer {
 public:
  /// Until shutdown, sound goes to the system's output if there is one. Without this call it is silent.
  static void UseSystemDevice();
  /// Until shutdown, sound goes to `tap`, at the start of each frame.
  static void Listen(SoundDevice::Tap tap);

  static void Play(std::shared_ptr<Voice> voice);
};

}  // namespace Engine
