#include "tests/support/test_media.h"

#include "platform/media/audio_mixer.h"
#include "tests/support/test_paths.h"

namespace Engine {

std::string MediaPath(std::string_view name) { return SourceFolder() / "tests/support/media" / name; }

Microphone::Microphone() {
  AudioMixer::Listen([this](std::span<const float> samples) {
    for (size_t i = 0; i < samples.size(); i += 2) heard_.push_back(samples[i]);
  });
}

Microphone::Tone Microphone::TakeTone() {
  const auto audible = [](float sample) { return std::abs(sample) > 0.02f; };
  std::vector<float> samples = std::exchange(heard_, {});
  while (!samples.empty() && !audible(samples.back())) samples.pop_back();
  samples.erase(samples.begin(), std::ranges::find_if(samples, audible));
  if (samples.empty()) return {};

  float energy = 0;
  float rises = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    energy += samples[i] * samples[i];
    rises += samples[i - 1] < 0 && samples[i] >= 0;
  }
  const auto count = static_cast<float>(samples.size());
  return {rises * Sound::kRate / count, std::sqrt(2 * energy / count), count / Sound::kRate};
}

}  // namespace Engine
