/*
 * Turns the listed ids into a load list, polls the clip pool until each entry has its clip, then
 * applies them all in one go. TryInitialize hides the renderers and Update does the polling,
 * ending in ApplyAll, which shows the renderers and starts the animations. Destroy returns the
 * clips, and Release must follow it before the object is used again, since only Release resets the
 * load state.
 */
#include "pools/animation/clip_list_loading.h"

#include "loading/tables/database.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/scene/renderer_visibles.h"

namespace Quorvel {
namespace {

using Reason = RendererVisibles::RenderingReason;
/// The interface's own clips are wanted at once.
constexpr std::string_view kInterfaceClips = "anims/ui_anim";

}  // namespace

void ClipListLoading::TryInitialize(std::string_view owner) {
  if (isInitialized_) return;
  isInitialized_ = true;
  loadClipList_.clear();
  for (size_t index = 0; index < animations.size(); ++index) {
    ClipListAnimation& item = animations[index];
    item.defaultName = StringPool::GetString(item.defaultNameId);
    if (!item.animation) {
      Log::Error("[AnimationAttach] Animation missing {0}", owner);
      continue;
    }
    for (const ClipListClip& clip : item.clips) {
      const std::optional<AssetPath> path = WebGLDatabase::GuidToPath(clip.guidStrId);
      // An id without a path is left out of the list, so it cannot hold up the other clips.
      if (!path) continue;
      loadClipList_.push_back(
          {.abName = std::string(path->bundleName),
           .assetName = std::string(path->assetName),
           .loadPriority = path->bundleName == kInterfaceClips ? LoadPriority::Sync : LoadPriority::Normal,
           .clipName = std::string(StringPool::GetString(clip.nameStrId)),
           .inAnimationIndex = index});
    }
  }
  // Renderers of an entry whose animation is missing are hidden too; ApplyAll shows them again
  // with the rest.
  for (const ClipListAnimation& item : animations) {
    for (const Ref<Renderer>& renderer : item.renderers) {
      if (renderer) RendererVisibles::SetForceRenderingOff(renderer.Get(), true, Reason::Anim);
    }
  }
}

void ClipListLoading::Update() {
  if (!isInitialized_ || IsAllLoaded()) return;
  size_t loaded = 0;
  for (LoadClipItem& item : loadClipList_) {
    // Each clip the pool gives carries a reference, and Destroy returns one per loaded item, so an
    // item that has its clip must not ask again.
    if (!item.isLoaded) {
      if (AnimationClip* clip =
              AnimationClipPools::Instance().TryGetOrLoadClip(item.abName, item.assetName, item.loadPriority, true)) {
        item.clip = clip;
        item.isLoaded = true;
      }
    }
    loaded += item.isLoaded;
  }
  // An empty load list matches at once, 0 of 0, so the renderers reappear at the first Update.
  if (loaded == loadClipList_.size()) ApplyAll();
}

void ClipListLoading::ApplyAll() {
  allClipLoadState_ = LoadState::Loaded;
  // Clips go in before the default is looked up below, because GetState can find a downloaded clip
  // only once it has been added under its name.
  for (const LoadClipItem& item : loadClipList_) {
    if (Animation* animation = animations[item.inAnimationIndex].animation.Get()) {
      animation->AddClip(item.clip.Get(), item.clipName);
    }
  }
  for (const ClipListAnimation& item : animations) {
    for (const Ref<Renderer>& renderer : item.renderers) {
      if (renderer) RendererVisibles::SetForceRenderingOff(renderer.Get(), false, Reason::Anim);
    }
  }
  for (const ClipListAnimation& item : animations) {
    Animation* animation = item.animation.Get();
    if (!animation) continue;
    const AnimationState* state = animation->GetState(item.defaultName);
    // A default name that matches no state leaves the animation without a current clip.
    animation->clip = state ? state->clip : nullptr;
    animation->Play();
  }
}

// Before everything is in this does nothing, as ApplyAll will start the animations itself.
void ClipListLoading::TryPlay() {
  if (!IsAllLoaded()) return;
  for (const ClipListAnimation& item : animations) {
    if (Animation* animation = item.animation.Get()) animation->Play();
  }
}

void ClipListLoading::PlayClip(Animation* animation, std::string_view name) {
  if (IsAllLoaded()) {
    if (animation) animation->Play(name);
    return;
  }
  for (ClipListAnimation& item : animations) {
    if (item.animation == animation) {
      // ApplyAll reads this name later, so the last request before loading ends wins.
      // TryInitialize sets the name afresh from the tables, so a request has to come after it.
      item.defaultName = name;
      return;
    }
  }
}

void ClipListLoading::Destroy() {
  if (!isInitialized_) return;
  isInitialized_ = false;
  // Items still waiting hold no reference, so only loaded ones are released.
  for (const LoadClipItem& item : std::exchange(loadClipList_, {})) {
    if (item.isLoaded) AnimationClipPools::Instance().ReleaseClip(item.abName, item.assetName);
  }
  for (const ClipListAnimation& item : animations) {
    for (const Ref<Renderer>& renderer : item.renderers) RendererVisibles::UnRegister(renderer);
  }
}

void ClipListLoading::Release() {
  animations.clear();
  loadClipList_.clear();
  allClipLoadState_ = LoadState::None;
  isInitialized_ = false;
}

}  // namespace Quorvel
