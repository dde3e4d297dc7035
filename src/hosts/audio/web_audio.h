#pragma once

#include "hosts/audio/audio_clip_store.h"
#include "hosts/audio/host_audio_player.h"

namespace Engine {
class AudioSource;
}

namespace Quorvel {

/// Plays through the engine's own audio sources: on the native apps, in browsers, and on every host without a player
/// of its own. An effect's end callback runs once, whether it ends, is stopped or cannot be loaded; a restart drops it.
class WebGLWebAudio final : public HostAudioPlayer {
 public:
  static constexpr bool UseCache = true;
  /// Idle clips are unloaded. Nothing reads it.
  static constexpr bool NeedUnloadAudioClip = true;

  /// One play of one sound. Only its audio source is pooled, so an old handle never names a later sound.
  class AudioSourceItem : public IAudioHandler {
   public:
    bool IsPlayError() const { return isError; }

   private:
    friend class WebGLWebAudio;

    /// Starts once the clip has arrived.
    void TryPlayClip();
    bool IsPlayEnd() const;

    Ref<AudioSource> audioSource;
    AudioClipStore::Item clipItem;
    bool isBgm = false;
    /// Frame time; 0 until it starts.
    float beginRealPlayTime = 0;
    EndCallback playEndCallback;
    bool isError = false;
  };

  static WebGLWebAudio& Instance();

  void Initialize() override { isInitialized = true; }
  void Update() override;
  /// The setting and the volumes stay.
  void OnGameStop() override;

  void SetAudioSetting(const WebGLWXAudioSetting& setting) override { mix_.SetAudioSetting(setting); }
  void SetVolume(float volume, bool isBgm) override;
  void PlayBgm(std::string path) override;
  void StopBgm() override;
  AudioHandle PlayAudioClip(const std::string& path, bool isLoop, EndCallback playEndCallback) override;
  void StopAudioClip(const IAudioHandler* handle) override;

  const std::string& GetAudioRootUrl() { return clips_.GetAudioRootUrl(); }
  const AudioClipStore::Totals& GetTotals() const { return clips_.GetTotals(); }

 private:
  using Item = std::shared_ptr<AudioSourceItem>;

  /// Null, with the reason logged, for a sound that cannot be played.
  Item StartSound(const std::string& path, bool isBgm, bool isLoop);
  AudioSource& TakeAudioSource();
  void TryCreateAudioRoot();
  void UpdatePlayingList();
  /// Newest first. The end callbacks may change the list.
  template <class Test>
  void ReleaseWhere(Test isOver);
  void ReleaseAudioSourceItem(AudioSourceItem& item);

  AudioMix mix_;
  AudioClipStore clips_{mix_};
  /// Those that play or wait for their clip, oldest first.
  std::vector<Item> logicPlayingList;
  std::vector<Ref<AudioSource>> audioSourcePool;
  Ref<SceneObject> webGLAudioRoot;
  bool isInitialized = false;
};

}  // namespace Quorvel
