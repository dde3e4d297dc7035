/*
 * Pulls mixed sound from a source in one of two ways. SystemDevice lets SDL call the source from
 * its audio thread, while SilentDevice asks for as much as the frames' clock has advanced in each
 * Update.
 */
#include "platform/media/sound_device.h"

#include <SDL.h>

#include "platform/media/media_decoder.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

constexpr int kChannels = 2;
constexpr int kBlockFrames = 1024;

class SystemDevice : public SoundDevice {
 public:
  explicit SystemDevice(Source source) : source_(std::move(source)), started_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    const SDL_AudioSpec wanted{.freq = Sound::kRate,
                               .format = AUDIO_F32SYS,
                               .channels = kChannels,
                               .samples = kBlockFrames,
                               .callback = Fill,
                               .userdata = this};
    // Allowing no changes makes SDL convert for the hardware, so Fill gets the format asked for.
    if (started_) id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // SDL opens devices paused.
    if (IsOpen()) SDL_PauseAudioDevice(id_, 0);
  }

  ~SystemDevice() override {
    // Closing ends the callbacks before source_ is destroyed.
    if (IsOpen()) SDL_CloseAudioDevice(id_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool IsOpen() const { return id_ != 0; }

 private:
  static void Fill(void* self, Uint8* buffer, int size) {
    // SDL gives the size in bytes: 8192 bytes are 2048 floats, or 1024 stereo frames.
    static_cast<SystemDevice*>(self)->source_({reinterpret_cast<float*>(buffer), size / sizeof(float)});
  }

  Source source_;
  bool started_;
  SDL_AudioDeviceID id_ = 0;
};

class SilentDevice : public SoundDevice {
 public:
  SilentDevice(Source source, Tap tap) : source_(std::move(source)), tap_(std::move(tap)) {}

  void Update() override {
    std::array<float, kBlockFrames * kChannels> block;
    clock_ += Time::UnscaledDeltaTime();
    // Rounding the total time rather than each step keeps errors from adding up. A first step of
    // 0.1 seconds needs 4800 frames, taken as four blocks of 1024 and one of 704.
    for (const int64_t now = std::llround(clock_ * Sound::kRate); taken_ < now;) {
      const int64_t frames = std::min<int64_t>(now - taken_, kBlockFrames);
      const std::span<float> samples = std::span(block).first(frames * kChannels);
      source_(samples);
      if (tap_) tap_(samples);
      taken_ += frames;
    }
  }

 private:
  Source source_;
  Tap tap_;
  /// The frames' time since the device opened, and the sound frames taken in it.
  double clock_ = 0;
  int64_t taken_ = 0;
};

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::OpenSystem(Source source) {
  auto device = std::make_unique<SystemDevice>(std::move(source));
  return device->IsOpen() ? std::move(device) : nullptr;
}

std::unique_ptr<SoundDevice> SoundDevice::OpenSilent(Source source, Tap tap) {
  return std::make_unique<SilentDevice>(std::move(source), std::move(tap));
}

}  // namespace Engine
