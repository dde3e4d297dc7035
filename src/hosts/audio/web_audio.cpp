/*
 * Plays sounds on engine audio sources, each held by one list item together with its clip from the
 * store. Starting a sound puts an item on the list at once, though the clip may still be loading;
 * the frame update then starts waiting sounds and drops finished or failed ones. Every removal
 * from the list short of a game stop runs through one release path, which returns the clip, pools
 * or destroys the source, and calls the end callback last.
 */
#include "hosts/audio/web_audio.h"

#include "foundation/time/srp_time.h"
#include "platform/media/audio_source.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

constexpr size_t kMaxIdleSources = 50;
/// No sound counts as over sooner.
constexpr float kLeastPlaySeconds = 1;

}  // namespace

void WebGLWebAudio::AudioSourceItem::TryPlayClip() {
  // The start time doubles as the flag for having started, so the update can call this each frame
  // until the clip arrives without restarting a sound that plays.
  if (beginRealPlayTime > 0 || !clipItem->audioClip || !audioSource) return;
  audioSource->SetClip(clipItem->audioClip.Get());
  audioSource->Play();
  beginRealPlayTime = SRPTime::GetFrameTime();
}

bool WebGLWebAudio::AudioSourceItem::IsPlayEnd() const {
  if (!audioSource) return true;
  // A sound that still waits for its clip has a start time of 0 and is not over. A clip of 0.3
  // seconds stays listed until more than 1 second has passed.
  return beginRealPlayTime > 0 && SRPTime::GetFrameTime() - beginRealPlayTime > kLeastPlaySeconds &&
         !audioSource->IsPlaying();
}

WebGLWebAudio& WebGLWebAudio::Instance() {
  static WebGLWebAudio instance;
  return instance;
}

void WebGLWebAudio::Update() {
  if (!isInitialized) return;
  clips_.UpdateDownloadAudioClip();
  UpdatePlayingList();
  clips_.UpdateUnloadAudioClip();
}

void WebGLWebAudio::OnGameStop() {
  if (!std::exchange(isInitialized, false)) return;
  mix_.muteBgmPath.clear();
  // A script may keep the handle, and through its callback keep the handle for ever.
  for (const Item& item : logicPlayingList) item->playEndCallback = nullptr;
  logicPlayingList.clear();
  audioSourcePool.clear();
  DestroyImmediate(webGLAudioRoot);
  clips_.Clear();
}

void WebGLWebAudio::SetVolume(float volume, bool isBgm) {
  mix_.SetVolume(volume, isBgm);
  for (const Item& item : logicPlayingList) {
    if (item->isBgm != isBgm || !item->audioSource) continue;
    item->audioSource->SetVolume(mix_.GetMixVolume(item->clipItem->path, isBgm));
  }
  // Music that was held back while muted is started here. The parameter is taken by value, so the
  // player works on its own copy of the path and not on the mix's field.
  if (mix_.IsMutedBgmDue()) PlayBgm(mix_.muteBgmPath);
}

template <class Test>
void WebGLWebAudio::ReleaseWhere(Test isOver) {
  for (size_t index = logicPlayingList.size(); index-- > 0;) {
    // The bound is tested again because an end callback may have shortened the list. Say the last
    // of five sounds is released and its callback stops three others: indexes 3, 2 and 1 are then
    // skipped, and 0 is still tested.
    if (index >= logicPlayingList.size() || !isOver(*logicPlayingList[index])) continue;
    // The local pointer keeps the item alive through its callback, which already sees a list
    // without it.
    const Item item = std::move(logicPlayingList[index]);
    logicPlayingList.erase(logicPlayingList.begin() + static_cast<ptrdiff_t>(index));
    ReleaseAudioSourceItem(*item);
  }
}

void WebGLWebAudio::PlayBgm(std::string path) {
  StopBgm();
  if (mix_.AdmitBgm(path)) StartSound(path, /*isBgm=*/true, /*isLoop=*/true);
}

void WebGLWebAudio::StopBgm() {
  ReleaseWhere([](const AudioSourceItem& item) { return item.isBgm; });
}

WebGLWebAudio::AudioHandle WebGLWebAudio::PlayAudioClip(const std::string& path, bool isLoop,
                                                        EndCallback playEndCallback) {
  if (!isInitialized || mix_.Volume(/*isBgm=*/false) <= 0) return nullptr;
  const Item item = StartSound(path, /*isBgm=*/false, isLoop);
  // The callback is kept only with a sound that started or waits; a caller that gets null back has
  // none to expect.
  if (item) item->playEndCallback = std::move(playEndCallback);
  return item;
}

void WebGLWebAudio::StopAudioClip(const IAudioHandler* handle) {
  // Handles are compared by address, so a null handle or one whose sound is already over matches
  // nothing.
  ReleaseWhere([handle](const AudioSourceItem& item) { return &item == handle; });
}

WebGLWebAudio::Item WebGLWebAudio::StartSound(const std::string& path, bool isBgm, bool isLoop) {
  const AudioMix::Record* record = mix_.Find(path);
  if (!record) {
    Log::Error("[WebGLWebAudio] TryGetOrCreateAudioSourceItem Error! 找不到音频配置 {}", path);
    return nullptr;
  }
  if (record->ext != ".wav" && record->ext != ".mp3") {
    Log::Error("[WebGLWebAudio] TryGetOrCreateAudioSourceItem Error! 只支持wav和mp3格式，否则ios内存爆炸 {} {}", path,
               record->ext);
    return nullptr;
  }

  AudioSource& source = TakeAudioSource();
  source.SetLoop(isLoop);
  // The mixer's offset comes in only with the next change of volume. Content is tuned to that.
  source.SetVolume(mix_.Volume(isBgm));

  const Item item = logicPlayingList.emplace_back(std::make_shared<AudioSourceItem>());
  item->audioSource = &source;
  item->isBgm = isBgm;
  item->clipItem = clips_.GetOrLoadAudioClip(path);
  item->TryPlayClip();
  return item;
}

AudioSource& WebGLWebAudio::TakeAudioSource() {
  while (!audioSourcePool.empty()) {
    AudioSource* idle = audioSourcePool.back().Get();
    audioSourcePool.pop_back();
    // The pool holds weak references in effect: a source whose object is gone reads as null and is
    // passed over.
    if (!idle) continue;
    idle->GetObject().SetActive(true);
    return *idle;
  }
  TryCreateAudioRoot();
  auto* object = New<SceneObject>("AudioSource");
  object->GetTransform().SetParent(&webGLAudioRoot->GetTransform());
  return *object->AddComponent<AudioSource>();
}

void WebGLWebAudio::TryCreateAudioRoot() {
  if (!webGLAudioRoot) webGLAudioRoot = SceneObject::Find("GameRoot/WebGLAudio");
  if (webGLAudioRoot) return;
  webGLAudioRoot = New<SceneObject>("WebGLAudio");
  webGLAudioRoot->KeepAcrossSceneLoads();
  if (SceneObject* gameRoot = SceneObject::Find("GameRoot")) {
    webGLAudioRoot->GetTransform().SetParent(&gameRoot->GetTransform());
  }
}

void WebGLWebAudio::UpdatePlayingList() {
  // Failures are noted in the loop below, after this release, so a failed sound leaves the list at
  // the next update. The loop itself runs no end callbacks and may therefore iterate directly.
  ReleaseWhere([](const AudioSourceItem& item) { return item.isError || item.IsPlayEnd(); });
  for (const Item& item : logicPlayingList) {
    item->isError = item->clipItem->loadState == DownLoadState::DownloadFail;
    item->TryPlayClip();
  }
}

void WebGLWebAudio::ReleaseAudioSourceItem(AudioSourceItem& item) {
  clips_.ReleaseAudioClip(std::exchange(item.clipItem, nullptr));
  if (AudioSource* source = std::exchange(item.audioSource, nullptr).Get()) {
    source->SetClip(nullptr);
    // At most 50 sources lie idle; one more is destroyed together with its object.
    if (audioSourcePool.size() < kMaxIdleSources) {
      source->GetObject().SetActive(false);
      audioSourcePool.emplace_back(source);
    } else {
      Destroy(&source->GetObject());
    }
  }
  // Last, with everything in order: it may play or stop sounds, or restart the game.
  if (const EndCallback onEnd = std::exchange(item.playEndCallback, nullptr)) onEnd();
}

}  // namespace Quorvel
