/*
 * Clips hold decoded sound, groups hold a shared volume, and sources play clips through the mixer.
 * Each play builds a new Voice, which the source keeps so that its setters can change the sound
 * while it runs. Sound data and group volume are shared pointers, so a voice can outlast the clip
 * or group it came from.
 */
#include "platform/media/audio_source.h"

#include "platform/assets/fields/fields.h"
#include "platform/math/scalar.h"
#include "platform/media/audio_mixer.h"
#include "platform/objects/scene_object.h"

namespace Engine {

Result<AudioClip*> AudioClip::Decode(ByteSpan file) {
  Result<Sound> sound = DecodeSound(file);
  if (!sound) return Failure{sound.Error()};
  return New<AudioClip>(std::make_shared<Sound>(*std::move(sound)));
}

AudioClip::AudioClip() : sound_(std::make_shared<Sound>()) {}

Result<> AudioClip::LoadFileToStore(ByteSpan file) {
  Result<Sound> sound = DecodeSound(file);
  if (!sound) return Failure{sound.Error()};
  // A new object, not a change to the old one: voices still playing keep the sound they started
  // with. A failed decode returns earlier and leaves the clip as it was.
  sound_ = std::make_shared<Sound>(*std::move(sound));
  storedFile_ = ToBytes(file);
  return {};
}

void AudioClip::Describe(Fields& f) {
  // When reading, the bytes start empty and are filled by the Blob call; when writing, they are
  // the file kept by LoadFileToStore.
  Bytes file = f.IsReading() ? Bytes() : storedFile_;
  if (!f.IsReading() && file.empty()) return f.Fail("only a clip loaded from a file can be stored");
  f.Blob("file", file);
  // Decoding is for reading only, and only once the bytes have arrived without an error.
  if (!f.IsReading() || !f.Ok()) return;
  Result<Sound> sound = DecodeSound(file);
  if (!sound) return f.Fail(sound.Error());
  sound_ = std::make_shared<Sound>(*std::move(sound));
}

int AudioClip::Channels() const { return sound_->channels; }
float AudioClip::Seconds() const { return static_cast<float>(sound_->FrameCount()) / Sound::kRate; }
// The size of the decoded samples, not of the file they came from.
int64_t AudioClip::ByteSize() const { return static_cast<int64_t>(std::span(sound_->samples).size_bytes()); }

void AudioClip::OnDestroy() {
  if (sound_.use_count() == 1) return;  // No voice has it.
  ObjectTable::ForEach(AudioSource::kType, [this](Object& object) {
    // The voices share the sound and could go on without the clip, so each source using it has to
    // be told to stop.
    if (auto& source = static_cast<AudioSource&>(object); source.Clip() == this) source.Stop();
  });
}

void AudioMixerGroup::SetVolume(float volume) {
  volume_ = Math::Clamp(volume, 0.0f, 1.0f);
  // Voices of this group hold the same atomic, so the mixer picks up the new volume at its next
  // block.
  if (gain_) gain_->store(volume_);
}

void AudioMixerGroup::Describe(Fields& f) { f.Field("volume", volume_); }

// Every voice of the group gets the same atomic. The volume is clamped here as well, because
// Describe reads it in unchecked.
std::shared_ptr<const std::atomic<float>> AudioMixerGroup::Gain() {
  // Made at the first play, after the stored volume has been read.
  if (!gain_) gain_ = std::make_shared<std::atomic<float>>(Math::Clamp(volume_, 0.0f, 1.0f));
  return gain_;
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = Math::Clamp(blend, 0.0f, 1.0f);
  if (voice_) voice_->spatialBlend = spatialBlend_;
}

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the clip it already has lets the sound play on.
  if (std::exchange(clip_, clip) != clip) Stop();
}

void AudioSource::SetVolume(float volume) {
  // Written so that NaN fails the comparison and becomes 0.
  volume_ = volume > 0 ? std::min(volume, 1.0f) : 0;
  if (voice_) voice_->volume = volume_;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->loop = loop;
}

void AudioSource::SetPitch(float pitch) {
  // The lower bound above zero keeps a voice moving forward, so one that does not loop reaches its
  // end.
  pitch_ = Math::Clamp(pitch, 0.05f, 3.0f);
  if (voice_) voice_->pitch = pitch_;
}

float AudioSource::Time() const {
  // Before a play this is the start time chosen with SetTime; a play uses it up, so after the
  // sound ends it is 0 again.
  if (!IsPlaying()) return startTime_;
  return static_cast<float>(voice_->frame.load() / Sound::kRate);
}

void AudioSource::SetTime(float seconds) {
  const float length = clip_ ? clip_->Seconds() : 0;
  startTime_ = seconds > 0 ? std::min(seconds, length) : 0;
  if (voice_) voice_->frame = double{startTime_} * Sound::kRate;
}

void AudioSource::PlayDelayed(float seconds) {
  Stop();
  // Taken before the checks below, so the start time is spent even when nothing can be played.
  const float startTime = std::exchange(startTime_, 0);
  if (!clip_ || !IsActiveAndEnabled()) return;
  // A stopped voice is never reused, as the mixer may still hold it until its next update.
  voice_ = std::make_shared<Voice>();
  voice_->sound = clip_->sound_;
  voice_->volume = volume_;
  if (AudioMixerGroup* group = mixerGroup_.Get()) voice_->groupVolume = group->Gain();
  voice_->pitch = pitch_;
  voice_->loop = loop_;
  voice_->emitter = &GetTransform();
  voice_->spatialBlend = spatialBlend_;
  voice_->frame = double{startTime} * Sound::kRate;
  // Counted in frames of output: a delay of 0.5 seconds is half of kRate.
  voice_->silentFrames = seconds > 0 ? Math::ToInt<size_t>(double{seconds} * Sound::kRate) : 0;
  // Last, because the device's thread may read the voice from here on, and its sound, group volume
  // and silent frames are plain fields without protection.
  AudioMixer::Play(voice_);
}

void AudioSource::Stop() {
  // The source lets go at once, while the mixer skips the finished voice and drops it at a later
  // frame start. Calling this with nothing playing does nothing.
  if (voice_) std::exchange(voice_, nullptr)->finished = true;
}

bool AudioSource::IsPlaying() const { return voice_ && !voice_->finished; }

}  // namespace Engine
