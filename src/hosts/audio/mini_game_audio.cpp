/*
 * Plays sounds through audio objects that belong to the host page and are known here by `hostId`,
 * where 0 means none. Each play is an item in `playingList`. It starts at once on an idle audio
 * object from `audioClipPool`, or waits in `waitCreateClipQueue` until `Update` has one created.
 * When it ends, is stopped or runs out of time, `ReleaseWhere` takes it off the list and `Release`
 * pools or destroys its audio object. Idle objects are destroyed by a later `Update`.
 */
#include "hosts/audio/mini_game_audio.h"

#include <algorithm>

#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"
#include "hosts/seams/host_page.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using ClipItem = MiniGameAudio::ClipItem;

constexpr float kLeastTimeOutSeconds = 3;
constexpr int kIdleSeconds = 30;
/// How much further the count must fall before it is reported again.
constexpr int kMarkStep = 100;

int WholeFrameSeconds() { return Math::ToInt(SRPTime::GetFrameTime()); }

// Only sets flags. The item leaves `playingList` later, in `ReleaseWhere`, so the host's callback
// never changes the list while something walks it.
void MarkEnded(ClipItem& item) {
  item.isPlaying = false;
  item.isEnded = true;
}

void Play(const std::shared_ptr<ClipItem>& item) {
  item->isPlaying = true;
  item->playTime = SRPTime::GetFrameTime();
  // The weak pointer does not keep the item alive. Since a pooled audio object moves on to a new
  // item, a late callback from an earlier play cannot end the next one.
  const HostCallback onEnd = [weak = std::weak_ptr(item)](HostArgs) {
    if (const auto ended = weak.lock()) MarkEnded(*ended);
  };
  HostPage::Call("PlayHostAudio", {item->hostId, item->loop, item->volume, onEnd});
}

void Stop(ClipItem& item) {
  if (item.isPlaying) HostPage::Call("StopHostAudio", {item.hostId});
  // Also done for an item that never started: `UpdateCreateAudioClip` skips ended items, so a
  // sound stopped while waiting is never created.
  MarkEnded(item);
}

}  // namespace

void MiniGameAudio::Update() {
  UpdateCreateAudioClip();
  TryUpdateAudioClipEnd();
  TryUpdateUnloadClip();
}

void MiniGameAudio::OnGameStop() {
  isInitialized = false;
  maxWarmingTotalAudioClipCount = kUpperMark;
  minWarmingTotalAudioClipCount = kLowerMark;
  // Items go straight to `Destroy` here and not through `Release`, so their end callbacks are
  // dropped without being run.
  for (const Item& item : std::exchange(playingList, {})) {
    Stop(*item);
    Destroy(*item);
  }
  for (const IdleItems& idle : std::exchange(audioClipPool, {})) {
    for (const Item& item : idle.items) Destroy(*item);
  }
  mix_.ClearSetting();
  waitCreateClipQueue.clear();
  totalAudioClipCount = 0;
  totalAudioClipSize = 0;
  playEndTimeOutPathSet.clear();
}

void MiniGameAudio::SetVolume(float volume, bool isBgm) {
  mix_.SetVolume(volume, isBgm);
  for (const Item& item : playingList) {
    if (item->isBgm != isBgm) continue;
    const float mixed = mix_.GetMixVolume(item->path, isBgm);
    // The new volume is stored even if the item has not started, and `Play` then passes it on. The
    // page is called only for a playing item whose volume really changed.
    if (std::exchange(item->volume, mixed) != mixed && item->isPlaying) {
      HostPage::Call("SetHostAudioVolume", {item->hostId, mixed});
    }
  }
  // `PlayBgm` takes its path by value, which matters here: `AdmitBgm` overwrites `muteBgmPath`
  // during the call. It clears it once the music is admitted, so the next volume change does not
  // start the music again.
  if (mix_.IsMutedBgmDue()) PlayBgm(mix_.muteBgmPath);
}

template <class Test>
void MiniGameAudio::ReleaseWhere(Test isOver) {
  // Goes backwards, so that an erased item does not shift those still to be visited. `Release` may
  // run an end callback that stops other sounds and shortens the list, hence the index is checked
  // again on each turn.
  for (size_t index = playingList.size(); index-- > 0;) {
    if (index >= playingList.size() || !isOver(*playingList[index])) continue;
    // Keeps the item alive after it has left the list, for the two calls below.
    const Item item = std::move(playingList[index]);
    playingList.erase(playingList.begin() + static_cast<ptrdiff_t>(index));
    Stop(*item);
    Release(*item);
  }
}

void MiniGameAudio::PlayBgm(std::string path) {
  StopBgm();
  path = GetAudioQualityPath(path);
  if (mix_.AdmitBgm(path)) TryCreateClipItem(path, /*isBgm=*/true, /*isLoop=*/true, 0);
}

void MiniGameAudio::StopBgm() {
  ReleaseWhere([](const ClipItem& item) { return item.isBgm; });
}

MiniGameAudio::AudioHandle MiniGameAudio::PlayAudioClip(const std::string& path, bool isLoop,
                                                        EndCallback playEndCallback) {
  if (!isInitialized || mix_.Volume(/*isBgm=*/false) <= 0) return nullptr;
  // The length comes from the record that was asked for, even if a low-quality one is played.
  // Without a record it is 0, which turns the time-out off.
  const AudioMix::Record* record = mix_.Find(path);
  const Item item = TryCreateClipItem(GetAudioQualityPath(path), /*isBgm=*/false, isLoop, record ? record->length : 0);
  // The sound may already be playing, but no end is missed: the callback is run by `Release`, not
  // by the host.
  if (item) item->playEndCallback = std::move(playEndCallback);
  return item;
}

void MiniGameAudio::StopAudioClip(const IAudioHandler* handle) {
  // Compares addresses only and never reads through the handle, so null matches nothing.
  ReleaseWhere([handle](const ClipItem& item) { return &item == handle; });
}

std::string MiniGameAudio::GetAudioQualityPath(const std::string& path) const {
  const AudioMix::Record* record = mix_.Find(path);
  return record && !record->lowQualityPath.empty() ? record->lowQualityPath : path;
}

MiniGameAudio::Item MiniGameAudio::TryCreateClipItem(const std::string& path, bool isBgm, bool isLoop, float length) {
  const AudioMix::Record* record = mix_.Find(path);
  if (!record) {
    const std::string error = fmt::format("[TryCreateClipItem] Error! 找不到音频配置 {}", path);
    traits_.logsMissingRecordOnce ? WebGLLogs::LogError(WebGLLogType::Error_One, error) : Log::Error("{}", error);
    return nullptr;
  }

  Item item = TakeIdleItem(path);
  if (!item) {
    item = waitCreateClipQueue.emplace_back(std::make_shared<ClipItem>());
    item->path = path;
    // For a player without a log tag the sizes count as 0, and so does their total.
    item->audioClipSize = traits_.logTag.empty() ? 0 : record->size;
  }
  item->isBgm = isBgm;
  item->loop = isLoop;
  item->length = length;
  item->volume = mix_.GetMixVolume(path, isBgm);
  playingList.push_back(item);
  // Only an item from the pool has an audio object already. A new one is started by
  // `UpdateCreateAudioClip`.
  if (item->hostId != 0) Play(item);
  return item;
}

MiniGameAudio::Item MiniGameAudio::TakeIdleItem(std::string_view path) {
  const auto idle = std::ranges::find(audioClipPool, path, &IdleItems::path);
  if (idle == audioClipPool.end() || idle->items.empty()) return nullptr;
  // The last one was pooled most recently and has the most time left, so the older ones can run
  // out.
  Item item = std::move(idle->items.back());
  idle->items.pop_back();
  return item;
}

void MiniGameAudio::UpdateCreateAudioClip() {
  // The count includes idle audio objects in the pool. At the upper mark, or without a page, the
  // queue simply waits in order.
  while (!waitCreateClipQueue.empty() && HostPage::IsPresent() && totalAudioClipCount < maxWarmingTotalAudioClipCount) {
    const Item item = std::move(waitCreateClipQueue.front());
    waitCreateClipQueue.pop_front();
    if (item->isEnded) continue;

    if (const AudioMix::Record* record = mix_.Find(item->path)) {
      item->hostId = HostPage::Call("CreateHostAudio", {AudioRootUrl() + '/' + record->FileName()}).AsInt();
    }
    if (item->hostId == 0) {
      Log::Error("The host made no audio for {}", item->path);
      // An effect that does not loop is then released later in the same `Update`, which also runs
      // its end callback.
      MarkEnded(*item);
      continue;
    }
    ++totalAudioClipCount;
    totalAudioClipSize += item->audioClipSize;
    Play(item);
  }
}

bool MiniGameAudio::IsOverdue(const ClipItem& item) const {
  if (item.isEnded || item.length <= 0 || item.playTime <= 0) return false;
  const float elapsed = SRPTime::GetFrameTime() - item.playTime;
  // Both limits must be reached. With a ratio of 2, a sound of 1 second is overdue after 3
  // seconds, not 2, and one of 5 seconds after 10.
  return elapsed >= item.length * timeOutEndTimeLengthRatio && elapsed >= kLeastTimeOutSeconds;
}

void MiniGameAudio::TryUpdateAudioClipEnd() {
  ReleaseWhere([this](ClipItem& item) {
    // A looping sound has no end of its own and stays until it is stopped.
    if (item.loop) return false;
    item.isPlayEndTimeOut = IsOverdue(item);
    if (item.isPlayEndTimeOut) playEndTimeOutPathSet.insert(item.path);
    return item.isEnded || item.isPlayEndTimeOut;
  });
}

void MiniGameAudio::TryUpdateUnloadClip() {
  for (auto idle = audioClipPool.begin(); idle != audioClipPool.end(); ++idle) {
    std::erase_if(idle->items, [this](const Item& item) {
      const bool isDue = item->unloadTime <= WholeFrameSeconds();
      if (isDue) Destroy(*item);
      return isDue;
    });
    if (!idle->items.empty()) continue;
    audioClipPool.erase(idle);
    // Erasing the group invalidates `idle`, so the walk ends here and the remaining groups wait
    // for the next call.
    return;
  }
}

void MiniGameAudio::Release(ClipItem& item) {
  // Taken out first, because `Destroy` resets the whole item. It also means the callback runs at
  // most once.
  const EndCallback onEnd = std::exchange(item.playEndCallback, nullptr);
  if (item.isPlayEndTimeOut) {
    Destroy(item);  // An audio object that lost one end is not trusted with another play.
  } else if (item.hostId != 0) {
    // The audio object moves to a new item, so that this play's handle cannot stop the next.
    auto idle = std::ranges::find(audioClipPool, item.path, &IdleItems::path);
    if (idle == audioClipPool.end()) idle = audioClipPool.insert(idle, {item.path, {}});
    ClipItem& next = *idle->items.emplace_back(std::make_shared<ClipItem>());
    next.path = item.path;
    next.audioClipSize = item.audioClipSize;
    next.hostId = std::exchange(item.hostId, 0);
    next.unloadTime = WholeFrameSeconds() + kIdleSeconds;
  }
  // Comes last, when the audio object is already in the pool, so a callback that plays the same
  // path again can reuse it at once.
  if (onEnd && HostPage::IsPresent()) onEnd();
}

void MiniGameAudio::Destroy(ClipItem& item) {
  if (item.hostId != 0) HostPage::Call("DestroyHostAudio", {item.hostId});
  --totalAudioClipCount;
  totalAudioClipSize -= item.audioClipSize;
  item = {};
  // With the mark at -100, a count of -99 passes silently; at -100 the mark moves to -200 and the
  // count is reported. Without a log tag the mark moves but nothing is logged.
  if (totalAudioClipCount > minWarmingTotalAudioClipCount) return;

  minWarmingTotalAudioClipCount -= kMarkStep;
  if (traits_.logTag.empty()) return;
  WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format("[{}] 音频数量异常，小于0，可能微信又出Bug！{}",
                                                           traits_.logTag, totalAudioClipCount));
}

}  // namespace Quorvel
