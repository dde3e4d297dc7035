#pragma once

#include <string>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/animation/animation.h"
#include "platform/graphics/scene/renderer.h"

namespace Quorvel {

/// One clip of an animation, by the ids that the start-up tables resolve.
struct ClipListClip {
  int32_t guidStrId = 0;  ///< Asset id.
  int32_t nameStrId = 0;  ///< Id of the name that the clip is added under.
};

/// A clip-list animation, the clips it is to get, and the renderers that stay hidden until all have come.
struct ClipListAnimation {
  Ref<Animation> animation;
  int32_t defaultNameId = 0;
  std::vector<ClipListClip> clips;
  std::vector<Ref<Renderer>> renderers;
  std::string defaultName;
};

/// Loads the clips of clip-list animations through the clip pool, hides their renderers meanwhile, and starts each
/// animation on its default clip once every clip is in. The classic and the entity attachment both run on it.
class ClipListLoading {
 public:
  enum class LoadState { None, Loading, Loaded };

  std::vector<ClipListAnimation> animations;

  /// Once until Release: the load list, and the renderers hidden. `owner` names the object in the log.
  void TryInitialize(std::string_view owner);
  bool IsInitialized() const { return isInitialized_; }
  bool IsAllLoaded() const { return allClipLoadState_ == LoadState::Loaded; }
  /// While initialised and not all is in: asks for what is missing, and applies all once it has come.
  void Update();
  /// When all is in, plays every animation that exists on its current clip.
  void TryPlay();
  /// Plays the clip now when all is in, or else makes it the first to play.
  void PlayClip(Animation* animation, std::string_view name);
  /// Gives the clips back and forgets the renderers, as the owner is destroyed.
  void Destroy();
  /// Empties everything, for the next use.
  void Release();

 private:
  struct LoadClipItem {
    std::string abName;
    std::string assetName;
    bool isLoaded = false;
    LoadPriority loadPriority = LoadPriority::Normal;
    Ref<AnimationClip> clip;
    std::string clipName;
    size_t inAnimationIndex = 0;
  };

  void ApplyAll();

  std::vector<LoadClipItem> loadClipList_;
  LoadState allClipLoadState_ = LoadState::None;
  bool isInitialized_ = false;
};

}  // namespace Quorvel
