#include "hosts/audio/timed_sound.h"

#include "foundation/time/srp_time.h"
#include "hosts/audio/host_audio.h"
#include "platform/assets/fields/fields.h"

namespace Quorvel {

void WebGLWXAudioSource::Describe(Fields& f) {
  f.Field("path", path);
  f.Field("isLoop", isLoop);
  f.Field("startTime", startTime);
  f.Field("endTime", endTime);
}

void WebGLWXAudioSource::OnEnable() {
  cgEnableTime = SRPTime::GetFrameTime();
  if (startTime <= 0) Play();
}

void WebGLWXAudioSource::OnUpdate() {
  if (endTime <= 0) return;
  const float elapsed = SRPTime::GetFrameTime() - cgEnableTime;
  if (!isPlaying && startTime > 0 && elapsed >= startTime && elapsed < endTime) Play();
  if (isPlaying && elapsed >= endTime) Stop();
}

void WebGLWXAudioSource::Play() {
  isPlaying = true;
  clipItem = HostAudio::Current().PlayAudioClip(path, isLoop, nullptr);
}

void WebGLWXAudioSource::Stop() {
  isPlaying = false;
  HostAudio::Current().StopAudioClip(std::exchange(clipItem, nullptr).get());
}

}  // namespace Quorvel
