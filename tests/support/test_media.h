#pragma once

#include <string>
#include <vector>

namespace Engine {

/// The path of a file in tests/support/media:
/// - "tone.wav" and "tone.mp3": half a second of 440 Hz at half of full scale, mono.
/// - "clip.mp4": one second, 64 by 32, with that tone. First red above white, then all blue.
/// - "still.mp4": ten silent minutes, 64 by 32, of red above white. It outlasts any test, however slow the machine.
std::string MediaPath(std::string_view name);

/// Keeps what the mixer puts out. Make it before the first sound plays.
class Microphone {
 public:
  Microphone();

  struct Tone {
    float hertz;
    float amplitude;
    float seconds;
  };
  /// Measures what was heard on the left since the last call, less the silence around it, as one sine wave.
  Tone TakeTone() { return TakeStereo().left; }
  struct Stereo {
    Tone left;
    Tone right;
  };
  /// Each side measured on its own; both are taken.
  Stereo TakeStereo();

 private:
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace Engine
