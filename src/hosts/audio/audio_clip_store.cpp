/*
 * Loads sound files from a cache folder or the network, decodes them, and shares each by path
 * under a reference count. A new path is queued by `GetOrLoadAudioClip`; `UpdateDownloadAudioClip`
 * starts a routine for it, which ends in `Accept` or in `Retry`, and `Retry` queues it again until
 * its attempts are spent. `ReleaseAudioClip` stamps the time when the last user leaves, and
 * `UpdateUnloadAudioClip` goes by that stamp. The records are held by reference and must outlive
 * the store.
 */
#include "hosts/audio/audio_clip_store.h"

#include <algorithm>
#include <future>

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "loading/download/checksums.h"
#include "loading/download/load_cache.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/http/web_request.h"
#include "platform/math/scalar.h"
#include "platform/media/audio_source.h"
#include "platform/media/media_decoder.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr int kMaxDownloadingCount = 5;
constexpr int kTimeoutSeconds = 60;
constexpr int kMaxAttempts = 9;
// Idle time for clips whose record sets `isUnloadNow`; the total size does not matter for them.
constexpr int kUnloadNowSeconds = 5;
/// Other clips stay for good while all together are smaller than this.
constexpr int64_t kRoomySize = 32 * 1024 * 1024;
constexpr int kUnloadSeconds = 900;

int WholeFrameSeconds() { return Math::ToInt(SRPTime::GetFrameTime()); }

bool HasSize(const std::string& file, size_t size) { return FileSize(file) == size; }

// An empty name means there is no place in the cache for the file. A copy that already has the
// right size is left alone, and a failed write is only logged, since the clip is played from
// memory anyway.
void TryCacheAudioToFile(const std::string& file, ByteSpan bytes) {
  if (file.empty() || HasSize(file, bytes.size())) return;
  if (const Result<> written = WriteFile(file, bytes); !written) {
    Log::Error("音频写入本地失败,path:{} error:{}", file, written.Error());
  }
}

/// Decodes on a thread of its own, since a piece of music takes longer than many frames. The file must outlive it.
class Decoding {
 public:
  // The async policy matters: a deferred task would not start by itself, and `IsDone` would never
  // see it as ready.
  explicit Decoding(ByteSpan file) : sound_(std::async(std::launch::async, DecodeSound, file)) {}

  bool IsDone() const { return sound_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  // May be called only once, because `get` empties the future.
  Result<Sound> Take() { return sound_.get(); }

 private:
  std::future<Result<Sound>> sound_;
};

}  // namespace

AudioClipStore::Item AudioClipStore::GetOrLoadAudioClip(const std::string& path) {
  // A new path gets an empty entry here, filled just below. Asking again while the file is still
  // loading gives the same item and starts no second download.
  Item& item = audioClipItemDic[path];
  if (!item) {
    item = items_.emplace_back(std::make_shared<AudioClipItem>(AudioClipItem{.path = path}));
    // Covers the time in the queue as well as the download itself.
    item->loadState = DownLoadState::Downloading;
    waitDownloadAudioClipQueue.push_back(item);
  }
  ++item->refCount;
  item->lastReleaseTimeStamp = 0;
  return item;
}

void AudioClipStore::ReleaseAudioClip(const Item& item) {
  // A failed item is dropped before its users are, and the path may have a new one by now.
  const auto listed = audioClipItemDic.find(item->path);
  if (listed == audioClipItemDic.end() || listed->second != item) {
    return Log::Error("[WebGLWebAudio] ReleaseAudioClip Error, 释放不存在的Clip, {}", item->path);
  }
  // Only the last user starts the idle time: with two users, the first release leaves 1 and no
  // stamp, the second leaves 0 and stamps the current second.
  if (--item->refCount == 0) item->lastReleaseTimeStamp = WholeFrameSeconds();
  if (item->refCount < 0) {
    Log::Error("[WebGLWebAudio] ReleaseAudioClip BigBug!!!!, 引用计数小于0,  {}  {}", item->path, item->refCount);
  }
}

const std::string& AudioClipStore::GetAudioRootUrl() {
  if (audioRootUrl.empty()) audioRootUrl = AudioRootUrl();
  return audioRootUrl;
}

void AudioClipStore::UpdateDownloadAudioClip() {
  while (!waitDownloadAudioClipQueue.empty() && downloadingCount < kMaxDownloadingCount) {
    const Item item = std::move(waitDownloadAudioClipQueue.front());
    waitDownloadAudioClipQueue.pop_front();
    if (const auto* record = records_.Find(item->path))
      downloads_.Start(CoroutineDownload(item, ChooseOrigin(*record)));
  }
}

AudioClipStore::Origin AudioClipStore::ChooseOrigin(const AudioMix::Record& record) {
  const std::string cacheRootPath = fmt::format("{}/{}", Folders::Data(), WebGLWXAudioSetting::kFolder);
  // Only the length of the cached copy is compared here. A copy of the right length that cannot be
  // decoded is removed in `Retry`, so the next attempt goes to the network.
  const std::string cacheFile = PathInside(cacheRootPath, record.FileName()).value_or("");
  if (HasSize(cacheFile, record.size)) return {WebGLLoadCache::PathToLocalUrl(cacheFile), cacheFile, true};

  if (auto* profile = ProfileHooks::listener) profile->OnDownloadStart(record.path, 0, LoadPriority::Normal);
  return {fmt::format("{}/{}", GetAudioRootUrl(), record.FileName()), cacheFile, false};
}

// Takes both arguments by value, because the routine goes on after the caller's own objects are
// gone.
Routine AudioClipStore::CoroutineDownload(Item item, Origin origin) {
  ++downloadingCount;
  const WebRequest request = WebRequest::Get(origin.url, kTimeoutSeconds);
  co_await request;
  // The slot is given back as soon as the request ends, so decoding does not hold up other
  // downloads.
  --downloadingCount;
  if (!request.Succeeded()) {
    Log::Error("[WebGLWebAudio] 下载音频失败 {}", origin.url);
    co_return Retry(item, origin);
  }

  // A view into `request`, which therefore has to live until decoding is over.
  const ByteSpan file = request.Body();
  if (auto* profile = ProfileHooks::listener; profile && !origin.isFromFile) {
    profile->OnDownloadComplete(item->path, std::ssize(file));
  }
  // Looked up again after the wait, because a new setting replaces the records and would leave an
  // older pointer dangling. The size is copied for the same reason: it is needed after the second
  // wait, where `record` must no longer be used.
  const AudioMix::Record* record = records_.Find(item->path);
  const int expected = record ? record->size : 0;
  const bool isWhole = record && std::ssize(file) == expected;
  if (isWhole && !origin.isFromFile && !Download::MatchesChecksum(file, record->md5)) {
    Log::Error("[WebGLWebAudio] {} does not match its checksum", origin.url);
  } else if (isWhole) {
    // Declared after `request` and so destroyed before it. The future's destructor waits for the
    // thread, which means the bytes stay valid even if the routine is dropped halfway through
    // decoding.
    Decoding decoding(file);
    co_await decoding;
    if (Result<Sound> sound = decoding.Take()) {
      if (!origin.isFromFile) TryCacheAudioToFile(origin.cacheFile, file);
      co_return Accept(*item, *New<AudioClip>(std::make_shared<Sound>(*std::move(sound))), expected);
    } else {
      Log::Error("[WebGLWebAudio] {} cannot be decoded: {}", origin.url, sound.Error());
    }
  }
  Log::Error("[WebGLWebAudio] 下载音频失败 {}，下载大小{}/{}, 尝试次数: {}", origin.url, file.size(), expected,
             item->retryCount);
  Retry(item, origin);
}

// A clip with several channels is reported but used all the same. The download totals only grow
// here, while unloading lowers the other two.
void AudioClipStore::Accept(AudioClipItem& item, AudioClip& clip, int size) {
  if (clip.Channels() > 1) {
    Log::Error("[WebGLWebAudio] 音频请改成单通道资源 {},  {}, 以减小下载大小和内存", item.path, clip.Channels());
  }
  item.audioClip = &clip;
  item.loadState = DownLoadState::DownLoadSucc;
  ++totals_.totalAudioClipCount;
  ++totals_.totalDownloadAudioClipCount;
  totals_.totalAudioClipSize += size;
  totals_.totalDownloadAudioClipSize += size;
}

void AudioClipStore::Retry(const Item& item, const Origin& origin) {
  // A damaged copy of the right length would otherwise answer every attempt, in every later run too.
  if (origin.isFromFile) RemoveFile(origin.cacheFile);
  // The first attempt counts too: failures 1 to 8 put the item at the back of the queue, and the
  // ninth marks it as failed.
  if (++item->retryCount < kMaxAttempts) {
    waitDownloadAudioClipQueue.push_back(item);
  } else {
    item->loadState = DownLoadState::DownloadFail;
  }
}

bool AudioClipStore::IsDueForUnload(const AudioClipItem& item, int now) const {
  if (item.lastReleaseTimeStamp < 1 || item.loadState != DownLoadState::DownLoadSucc) return false;
  const AudioMix::Record* record = records_.Find(item.path);
  // A clip without a record stays. `UpdateUnloadAudioClip` relies on this when it reads the
  // record's size without a check.
  if (!record) return false;
  const int idleSeconds = now - item.lastReleaseTimeStamp;
  if (record->isUnloadNow) return idleSeconds >= kUnloadNowSeconds;
  // Both conditions must hold. With 40 MB loaded, a clip released at second 100 may go from second
  // 1000 on; with 20 MB loaded it stays.
  return totals_.totalAudioClipSize >= kRoomySize && idleSeconds >= kUnloadSeconds;
}

void AudioClipStore::UpdateUnloadAudioClip() {
  if (items_.empty()) return;
  const int now = WholeFrameSeconds();
  const auto due = std::ranges::find_if(items_, [&](const Item& item) {
    return item->loadState == DownLoadState::DownloadFail || IsDueForUnload(*item, now);
  });
  if (due == items_.end()) return;

  // Refers to the item that `items_` keeps alive, so the path has to be erased from the dictionary
  // before `due` is erased. Users of a failed item keep it through their own pointers.
  const AudioClipItem& item = **due;
  if (item.loadState == DownLoadState::DownLoadSucc) {
    DestroyImmediate(item.audioClip);
    --totals_.totalAudioClipCount;
    totals_.totalAudioClipSize -= records_.Find(item.path)->size;
  }
  audioClipItemDic.erase(item.path);
  items_.erase(due);
}

void AudioClipStore::Clear() {
  // Stopped first, so that no routine delivers into the emptied store. Stopped routines do not
  // reach their own decrement, hence the count is reset by hand.
  downloads_.StopAll();
  downloadingCount = 0;
  waitDownloadAudioClipQueue.clear();
  for (const Item& item : items_) DestroyImmediate(item->audioClip);
  items_.clear();
  audioClipItemDic.clear();
  audioRootUrl.clear();
  totals_ = {};
}

}  // namespace Quorvel
