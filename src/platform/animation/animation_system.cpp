#include "platform/animation/animation_system.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/prefetch_list.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/objects/loop/frame_step.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

// Index 0 stands for "not listed", so that a member's index is also its flag.
std::vector<Animator*> animators{nullptr};
/// Beside each animator, where its next step begins to read (see Update).
std::vector<PrefetchList> nextReads{PrefetchList{}};
std::vector<Animation*> animations{nullptr};
int culled = 0;

FrameStep stepping(Phase::PostUpdate, [] { AnimationSystem::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });

void JoinFrame() { stepping.Join(); }

}  // namespace

void AnimationSystem::Install() {
  StoredTypes::Add<AnimationClip, Avatar, AnimatorController, AnimatorOverrideController, Animator, Animation,
                   SkinnedMeshRenderer>();
}

void AnimationSystem::Add(Animator& animator) {
  JoinFrame();
  if (animator.listIndex_ != 0) return;
  animator.listIndex_ = static_cast<uint32_t>(animators.size());
  animators.push_back(&animator);
  nextReads.emplace_back();
}

// Each swaps the last one into the gap, so that removal costs the same whatever the count.
void AnimationSystem::Remove(Animator& animator) {
  if (const uint32_t index = std::exchange(animator.listIndex_, 0)) {
    Animator* last = animators.back();
    animators[index] = last;
    nextReads[index] = nextReads.back();
    if (last != &animator) last->listIndex_ = index;
    animators.pop_back();
    nextReads.pop_back();
  }
}

void AnimationSystem::Add(Animation& animation) {
  JoinFrame();
  if (animation.listIndex_ != 0) return;
  animation.listIndex_ = static_cast<uint32_t>(animations.size());
  animations.push_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) {
  if (const uint32_t index = std::exchange(animation.listIndex_, 0)) {
    Animation* last = animations.back();
    animations[index] = last;
    if (last != &animation) last->listIndex_ = index;
    animations.pop_back();
  }
}

void AnimationSystem::Update(float deltaTime, float unscaledDeltaTime) {
  culled = 0;
  // By index, and checked again after each: one that moves may take itself or others off the list.
  for (size_t i = 1; i < animators.size(); ++i) {
    Animator* animator = animators[i];
    // A step follows a chain of pointers, and in a large crowd each link lies elsewhere in memory. Two animators
    // ahead the animator itself is asked for, and one ahead the places that its last step noted, so that the chain
    // is in the cache when its step begins. The notes lie in turn, where the machine's own prefetch finds them.
    if (i + 2 < animators.size()) animators[i + 2]->PrefetchSelf();
    if (i + 1 < animators.size()) nextReads[i + 1].Fetch();
    const float step = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
    bool isCulled = false;
    Guarded([&] { isCulled = animator->Step(step); });
    culled += isCulled ? 1 : 0;
    if (i < animators.size() && animators[i] == animator) {
      isCulled ? nextReads[i].Clear() : animator->NoteNextReads(nextReads[i]);
    }
    if (i < animators.size() && animators[i] != animator) --i;
  }
  for (size_t i = 1; i < animations.size(); ++i) {
    Animation* animation = animations[i];
    Guarded([&] { animation->Step(deltaTime); });
    if (i < animations.size() && animations[i] != animation) --i;
  }
}

int AnimationSystem::AnimatorCount() { return static_cast<int>(animators.size()) - 1; }
int AnimationSystem::CulledCount() { return culled; }

}  // namespace Engine
