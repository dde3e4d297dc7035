#pragma once

#include <deque>
#include <vector>

#include "hosts/audio/audio_mix.h"
#include "hosts/audio/host_audio_player.h"

namespace Quorvel {

/// Keeps the books for sounds that a mini-game host plays with audio objects of its own: which play, which lie idle
/// and can start again at once, and which never reported their end. `docs/hosts.md` lists the host's functions.
/// Without a host page, sounds are accepted and wait for ever.
class MiniGameAudio final : public HostAudioPlayer {
 public:
  /// All in which the hosts' players differ.
  struct Traits {
    AudioMix::Limit limit = AudioMix::Limit::OnWindowsWx;
    /// A missing record is logged once for each path rather than at every play.
    bool logsMissingRecordOnce = false;
    /// Heads the error about a count below zero. A player without one writes none, and counts no bytes.
    std::string_view logTag;
  };

  /// One play of one sound; or, in the pool, a host audio object that waits for its next.
  struct ClipItem : IAudioHandler {
    bool isBgm = false;
    /// After the quality substitution.
    std::string path;
    int audioClipSize = 0;
    /// Frame time; 0 until it starts.
    float playTime = 0;
    /// In seconds; 0 for music.
    float length = 0;
    /// When an idle one is destroyed, in whole seconds of frame time.
    int unloadTime = 0;
    bool loop = false;
    bool isEnded = false;
    bool isPlaying = false;
    bool isPlayEndTimeOut = false;
    float volume = 1;
    EndCallback playEndCallback;
    /// The host's number for its audio object; 0 while there is none.
    int hostId = 0;
  };

  explicit MiniGameAudio(Traits traits) : traits_(traits), mix_(traits.limit) {}

  void Initialize() override { isInitialized = true; }
  void Update() override;
  /// The volumes and the muted music stay; the setting does not.
  void OnGameStop() override;

  void SetAudioSetting(const WebGLWXAudioSetting& setting) override { mix_.SetAudioSetting(setting); }
  void SetVolume(float volume, bool isBgm) override;
  void PlayBgm(std::string path) override;
  void StopBgm() override;
  AudioHandle PlayAudioClip(const std::string& path, bool isLoop, EndCallback playEndCallback) override;
  void StopAudioClip(const IAudioHandler* handle) override;
  /// An effect that has played this many times its length is ended, whatever the host says.
  void SetTimeoutEndTimeLengthRatio(float value) { timeOutEndTimeLengthRatio = value; }

  /// The host's audio objects that are alive, and the sizes of their files.
  int totalAudioClipCount = 0;
  int64_t totalAudioClipSize = 0;
  /// New sounds wait while the host has this many.
  int maxWarmingTotalAudioClipCount = kUpperMark;
  /// A count that falls this low is reported.
  int minWarmingTotalAudioClipCount = kLowerMark;
  /// The paths whose end the host has failed to report.
  StringSet playEndTimeOutPathSet;

 private:
  using Item = std::shared_ptr<ClipItem>;
  struct IdleItems {
    std::string path;
    std::vector<Item> items;
  };

  static constexpr int kUpperMark = 150;
  static constexpr int kLowerMark = -1;

  std::string GetAudioQualityPath(const std::string& path) const;
  /// Puts it on the playing list. Null, with the reason logged, when the path has no record.
  Item TryCreateClipItem(const std::string& path, bool isBgm, bool isLoop, float length);
  Item TakeIdleItem(std::string_view path);
  void UpdateCreateAudioClip();
  void TryUpdateAudioClipEnd();
  void TryUpdateUnloadClip();
  bool IsOverdue(const ClipItem& item) const;
  /// Newest first. The end callbacks may change the list.
  template <class Test>
  void ReleaseWhere(Test isOver);
  void Release(ClipItem& item);
  void Destroy(ClipItem& item);

  Traits traits_;
  AudioMix mix_;
  /// Those that play or wait to, oldest first.
  std::vector<Item> playingList;
  std::deque<Item> waitCreateClipQueue;
  std::vector<IdleItems> audioClipPool;
  float timeOutEndTimeLengthRatio = 2;
  bool isInitialized = false;
};

}  // namespace Quorvel
