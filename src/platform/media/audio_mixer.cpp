/*
 * Mixes the playing voices into stereo output. Play places a voice, opens a device if there is
 * none and adds the voice to a list; the device then asks for samples through Mix, while Update
 * runs at each frame start to drop finished voices and place the rest. The mutex guards the list,
 * and the values that change during play are atomics in the voice.
 */
#include "platform/media/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/media/audio_listener.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"

namespace Engine {
namespace {

// Nearest frame: the pitch changes the speed, and sounds are short effects and music at one rate.
void MixVoice(Voice& voice, std::span<float> out) {
  const Sound& sound = *voice.sound;
  const auto frames = static_cast<double>(sound.FrameCount());
  // The group's volume is read anew for each block, so a change is heard in voices already
  // playing.
  const float gain = voice.volume * (voice.groupVolume ? voice.groupVolume->load() : 1.0f) / 32768;
  const float left = gain * voice.left, right = gain * voice.right;
  const double step = voice.pitch;
  const bool loop = voice.loop;
  double at = voice.frame;
  size_t i = 0;
  // The output holds left and right in turn, so one frame is two floats. A delay can end inside a
  // block, and the sound then begins at that very frame.
  for (; i < out.size() && voice.silentFrames > 0; i += 2) --voice.silentFrames;
  for (; i < out.size() && at < frames; i += 2) {
    const size_t sample = Math::ToInt<size_t>(at) * sound.channels;
    out[i] += left * sound.samples[sample];
    // With one channel this is the same sample as on the left; with two it is the second.
    out[i + 1] += right * sound.samples[sample + sound.channels - 1];
    at += step;
    // The remainder keeps the overshoot, so a loop stays in time: in a sound of 100 frames,
    // position 101.5 becomes 1.5.
    if (at >= frames && loop) at = std::fmod(at, frames);
  }
  voice.frame = std::min(at, frames);
  if (at >= frames) voice.finished = true;
}

void Place(Voice& voice, const AudioListener::Ear& ear) {
  const Transform* emitter = voice.emitter.Get();
  // A voice without an emitter gets the default gain of 1 on both sides.
  const StereoGain gain = emitter ? Spatialize(ear, emitter->Position(), voice.spatialBlend) : StereoGain{};
  voice.left = gain.left;
  voice.right = gain.right;
}

class Mixer {
 public:
  Mixer() {
    PlayerLoop::On(Phase::FrameStart).Add([this] { Update(); }, this);
  }
  // The callback holds `this`, so it must be gone before the mixer is.
  ~Mixer() { PlayerLoop::On(Phase::FrameStart).RemoveOwner(this); }

  void Play(std::shared_ptr<Voice> voice) {
    const auto mix = [this](std::span<float> out) { Mix(out); };
    // The settings are looked at only while no device is open. The silent device also steps in
    // when the system has none to offer.
    if (!device_ && useSystemDevice) device_ = SoundDevice::OpenSystem(mix);
    if (!device_) device_ = SoundDevice::OpenSilent(mix, tap);
    // Done before the voice joins the list, so that its first block already has the right gains.
    Place(*voice, AudioListener::Current());
    const std::scoped_lock lock(mutex_);
    voices_.push_back(std::move(voice));
  }

  bool useSystemDevice = false;
  SoundDevice::Tap tap;

 private:
  void Mix(std::span<float> out) {
    // Voices add to what is there, so the block must start as silence.
    std::ranges::fill(out, 0.0f);
    const std::scoped_lock lock(mutex_);
    for (const std::shared_ptr<Voice>& voice : voices_) {
      if (!voice->finished) MixVoice(*voice, out);
    }
    // Clamped once after the sum, so that loud voices may still cancel each other out.
    for (float& sample : out) sample = Math::Clamp(sample, -1.0f, 1.0f);
  }

  /// Voices are let go here, so that the device's thread never frees memory; the others follow where they sound from.
  void Update() {
    if (!device_) return;
    // Called before the lock is taken: a device that mixes from within its Update would otherwise
    // wait for a mutex this thread already holds.
    device_->Update();
    const std::scoped_lock lock(mutex_);
    std::erase_if(voices_, [](const std::shared_ptr<Voice>& voice) { return voice->finished.load(); });
    const AudioListener::Ear ear = AudioListener::Current();
    for (const std::shared_ptr<Voice>& voice : voices_) Place(*voice, ear);
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::unique_ptr<SoundDevice> device_;  ///< Last, so that it stops before the voices go.
};

Mixer& TheMixer() {
  static std::optional<Mixer> mixer;
  // Registered once, by the first call. Shutdown destroys the mixer with its device and settings,
  // and a later call starts a new one from the defaults.
  [[maybe_unused]] static const ListenerId closing = Application::OnQuit().Add([] { mixer.reset(); });
  return mixer ? *mixer : mixer.emplace();
}

}  // namespace

void AudioMixer::UseSystemDevice() { TheMixer().useSystemDevice = true; }
void AudioMixer::Listen(SoundDevice::Tap tap) { TheMixer().tap = std::move(tap); }
void AudioMixer::Play(std::shared_ptr<Voice> voice) { TheMixer().Play(std::move(voice)); }

}  // namespace Engine
