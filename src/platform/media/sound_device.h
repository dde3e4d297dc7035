#pragma once

#include <functional>
#include <memory>
#include <span>

namespace Engine {

/// Where mixed sound goes. A device asks for it as time passes, as interleaved stereo at Sound::kRate.
class SoundDevice {
 public:
  using Source = std::function<void(std::span<float> samples)>;
  using Tap = std::function<void(std::span<const float> samples)>;

  /// The system's output, which calls `source` from a thread of its own. Null if there is none.
  static std::unique_ptr<SoundDevice> OpenSystem(Source source);
  /// Takes sound at the pace of the frames' clock, so that clips still end, and end at the same frame however long the
  /// frames take when a fixed step sets that clock apart from the wall clock. Shows the sound to `tap` if there is one.
  static std::unique_ptr<SoundDevice> OpenSilent(Source source, Tap tap = {});

  virtual ~SoundDevice() = default;
  /// Once a frame.
  virtual void Update() {}
};

}  // namespace Engine
