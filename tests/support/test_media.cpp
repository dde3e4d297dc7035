/*
 * Records the mixer's output by channel and reduces each channel to the pitch, loudness and length
 * of its tone.
 */
#include "tests/support/test_media.h"

#include "platform/media/audio_mixer.h"
#include "tests/support/test_paths.h"

namespace Engine {

std::string MediaPath(std::string_view name) { return SourceFolder() / "tests/support/media" / name; }

Microphone::Microphone() {
  AudioMixer::Listen([this](std::span<const float> samples) {
    // Samples come interleaved, left then right, so their number must be even.
    for (size_t i = 0; i < samples.size(); i += 2) {
      left_.push_back(samples[i]);
      right_.push_back(samples[i + 1]);
    }
  });
}

namespace {

Microphone::Tone Measure(std::vector<float> samples) {
  const auto audible = [](float sample) { return std::abs(sample) > 0.02f; };
  while (!samples.empty() && !audible(samples.back())) samples.pop_back();
  samples.erase(samples.begin(), std::ranges::find_if(samples, audible));
  if (samples.empty()) return {};

  float energy = 0;
  float rises = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    energy += samples[i] * samples[i];
    // A sine rises through zero once per cycle, so 220 rises in half a second make 440 Hz.
    rises += samples[i - 1] < 0 && samples[i] >= 0;
  }
  const auto count = static_cast<float>(samples.size());
  // A sine's mean square is half its squared amplitude, hence the 2.
  return {rises * Sound::kRate / count, std::sqrt(2 * energy / count), count / Sound::kRate};
}

}  // namespace

Microphone::Stereo Microphone::TakeStereo() {
  return {Measure(std::exchange(left_, {})), Measure(std::exchange(right_, {}))};
}

}  // namespace Engine
