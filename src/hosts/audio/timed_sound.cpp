/*
 * Turns frame time into start and stop calls on a player. Enabling stamps the moment and either
 * plays at once or leaves the start to the update, which measures from that stamp. The flag and
 * the handle change together in the two private methods.
 */
#include "hosts/audio/timed_sound.h"

#include "foundation/time/srp_time.h"
#include "hosts/audio/host_audio.h"
#include "platform/assets/fields/fields.h"

namespace Quorvel {

void WebGLWXAudioSource::Describe(Fields& f) {
  f.Field("path", sound.path);
  f.Field("isLoop", sound.isLoop);
  f.Field("startTime", sound.startTime);
  f.Field("endTime", sound.endTime);
}

void TimedSound::Enable() {
  cgEnableTime = SRPTime::GetFrameTime();
  if (startTime > 0) {
    isPlaying = false;
    return;
  }
  // A sound of the last enable that is still heard gives way to the new one.
  if (clipItem) Stop();
  Play();
}

void TimedSound::Reset() {
  clipItem = nullptr;
  isPlaying = false;
  cgEnableTime = 0;
}

void TimedSound::Update() {
  if (endTime <= 0) return;
  const float elapsed = SRPTime::GetFrameTime() - cgEnableTime;
  // With a start of 2 and an end of 5, the sound starts on the first frame in [2, 5). A frame that
  // jumps from 1.9 to 5.1 skips it altogether.
  if (!isPlaying && startTime > 0 && elapsed >= startTime && elapsed < endTime) Play();
  if (isPlaying && elapsed >= endTime) Stop();
}

TimedSound::AudioHandle TimedSound::PlayOnHost(const std::string& path, bool isLoop,
                                               std::function<void()> playEndCallback) {
  return HostAudio::Current().PlayAudioClip(path, isLoop, std::move(playEndCallback));
}

void TimedSound::StopOnHost(const AudioHandle& handle) { HostAudio::Current().StopAudioClip(handle.get()); }

void TimedSound::Play() {
  isPlaying = true;
  clipItem = play(path, isLoop, nullptr);
}

void TimedSound::Stop() {
  isPlaying = false;
  // Disabling comes here even when nothing plays, so `stop` must accept a null handle.
  stop(std::exchange(clipItem, nullptr));
}

}  // namespace Quorvel
