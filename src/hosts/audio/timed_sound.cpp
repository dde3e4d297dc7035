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
  if (!isPlaying && startTime > 0 && elapsed >= startTime && elapsed < endTime) Play();
  if (isPlaying && elapsed >= endTime) Stop();
}

void TimedSound::Play() {
  isPlaying = true;
  clipItem = HostAudio::Current().PlayAudioClip(path, isLoop, nullptr);
}

void TimedSound::Stop() {
  isPlaying = false;
  HostAudio::Current().StopAudioClip(std::exchange(clipItem, nullptr).get());
}

}  // namespace Quorvel
