#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "hosts/audio/audio_mix.h"
#include "platform/objects/loop/routine.h"

namespace Engine {
class AudioClip;
}

namespace Quorvel {

enum class DownLoadState { WaitDownload, Downloading, DownLoadSucc, DownloadFail };

/// One sound file, shared by all who play it.
struct AudioClipItem {
  std::string path;
  Ref<AudioClip> audioClip;
  int refCount = 0;
  /// In whole seconds of frame time; 0 while the clip is in use.
  int lastReleaseTimeStamp = 0;
  int retryCount = 0;
  DownLoadState loadState = DownLoadState::WaitDownload;
};

/// The clips of the web audio player: downloads each once, keeps a copy on disk, and unloads those that lie idle.
class AudioClipStore {
 public:
  using Item = std::shared_ptr<AudioClipItem>;

  /// Sizes are those of the files. The download figures count every load since the start, from the cache too.
  struct Totals {
    int totalAudioClipCount = 0;
    int64_t totalAudioClipSize = 0;
    int totalDownloadAudioClipCount = 0;
    int64_t totalDownloadAudioClipSize = 0;
  };

  explicit AudioClipStore(const AudioMix& records) : records_(records) {}

  /// Takes a reference, which `ReleaseAudioClip` gives back.
  Item GetOrLoadAudioClip(const std::string& path);
  void ReleaseAudioClip(const Item& item);

  void UpdateDownloadAudioClip();
  /// Removes at most one failed or idle clip.
  void UpdateUnloadAudioClip();
  /// Abandons the downloads and destroys every clip.
  void Clear();

  /// Worked out on first use, and kept until `Clear`.
  const std::string& GetAudioRootUrl();
  const Totals& GetTotals() const { return totals_; }

 private:
  /// Where one attempt gets a file.
  struct Origin {
    std::string url;
    /// Empty when the file's name would lead outside the cache.
    std::string cacheFile;
    bool isFromFile = false;
  };

  Origin ChooseOrigin(const AudioMix::Record& record);
  Routine CoroutineDownload(Item item, Origin origin);
  void Accept(AudioClipItem& item, AudioClip& clip, int size);
  void Retry(const Item& item, const Origin& origin);
  bool IsDueForUnload(const AudioClipItem& item, int now) const;

  const AudioMix& records_;
  StringMap<Item> audioClipItemDic;
  /// The same items, oldest first.
  std::vector<Item> items_;
  std::deque<Item> waitDownloadAudioClipQueue;
  std::string audioRootUrl;
  int downloadingCount = 0;
  Totals totals_;
  RoutineHost downloads_;
};

}  // namespace Quorvel
