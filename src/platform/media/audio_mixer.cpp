#include "platform/media/audio_mixer.h"

#include <algorithm>
#include <mutex>

#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"

namespace Engine {
namespace {

void MixVoice(Voice& voice, std::span<float> out) {
  const Sound& sound = *voice.sound;
  const float gain = voice.volume / 32768;
  for (size_t i = 0; i < out.size() && voice.position < sound.samples.size(); i += 2) {
    out[i] += gain * sound.samples[voice.position];
    out[i + 1] += gain * sound.samples[voice.position + sound.channels - 1];
    voice.position += sound.channels;
    if (voice.position == sound.samples.size() && voice.loop) voice.position = 0;
  }
  if (voice.position >= sound.samples.size()) voice.finished = true;
}

class Mixer {
 public:
  Mixer() {
    PlayerLoop::On(Phase::FrameStart).Add([this] { Update(); }, this);
  }
  ~Mixer() { PlayerLoop::On(Phase::FrameStart).RemoveOwner(this); }

  void Play(std::shared_ptr<Voice> voice) {
    const auto mix = [this](std::span<float> out) { Mix(out); };
    if (!device_ && useSystemDevice) device_ = SoundDevice::OpenSystem(mix);
    if (!device_) device_ = SoundDevice::OpenSilent(mix, tap);
    const std::scoped_lock lock(mutex_);
    voices_.push_back(std::move(voice));
  }

  bool useSystemDevice = false;
  SoundDevice::Tap tap;

 private:
  void Mix(std::span<float> out) {
    std::ranges::fill(out, 0.0f);
    const std::scoped_lock lock(mutex_);
    for (const std::shared_ptr<Voice>& voice : voices_) {
      if (!voice->finished) MixVoice(*voice, out);
    }
    for (float& sample : out) sample = Math::Clamp(sample, -1.0f, 1.0f);
  }

  /// Voices are let go here, so that the device's thread never frees memory.
  void Update() {
    if (!device_) return;
    device_->Update();
    const std::scoped_lock lock(mutex_);
    std::erase_if(voices_, [](const std::shared_ptr<Voice>& voice) { return voice->finished.load(); });
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::unique_ptr<SoundDevice> device_;  ///< Last, so that it stops before the voices go.
};

Mixer& TheMixer() {
  static std::optional<Mixer> mixer;
  [[maybe_unused]] static const ListenerId closing = Application::OnQuit().Add([] { mixer.reset(); });
  return mixer ? *mixer : mixer.emplace();
}

}  // namespace

void AudioMixer::UseSystemDevice() { TheMixer().useSystemDevice = true; }
void AudioMixer::Listen(SoundDevice::Tap tap) { TheMixer().tap = std::move(tap); }
void AudioMixer::Play(std::shared_ptr<Voice> voice) { TheMixer().Play(std::move(voice)); }

}  // namespace Engine
