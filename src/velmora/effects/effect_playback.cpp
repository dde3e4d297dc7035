/*
 * Drives an effect's parts through one state and one timer. Play only marks the effect as pending;
 * Advance starts the parts after the delay, stops them at the duration and reports the finish
 * after the fade-out. All three are points on the same timer: with a delay of 1, a duration of 5
 * and a fade-out of 1, the parts start at 1, stop at 5 and the finish is raised at 6. The first
 * walk over the parts gathers them, and later walks reuse the handles.
 */
#include "velmora/effects/effect_playback.h"

#include <utility>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_system.h"

namespace Velmora {
namespace {

// The listeners are taken out of the event first: one of them may add the next round's, or destroy the effect.
void CallOnce(Listeners<>& event) {
  if (event.Empty()) return;
  const Listeners<> raised = std::move(event);  // leaves the event empty
  raised.Invoke();
}

/// The state of the clip that the animation plays by default, if it has one.
AnimationState* DefaultState(Animation& animation) {
  if (!animation.clip) return nullptr;
  for (const auto& state : animation.States()) {
    if (state->clip == animation.clip) return state.get();
  }
  return nullptr;
}

}  // namespace

void EffectPlayback::Gather() {
  // The flag is set before the work because ApplySpeed below walks the parts and so comes back
  // here; set later, it would recurse without end. Parts added to the hierarchy afterwards are not
  // picked up until ClearPlayback resets the flag.
  if (std::exchange(gathered_, true)) return;
  if (SceneObject* root = PartsRoot()) {
    for (ParticleSystem* system : root->GetComponentsInChildren<ParticleSystem>(true))
      particleSystems_.emplace_back(system);
    for (Animator* animator : root->GetComponentsInChildren<Animator>(true)) animators_.emplace_back(animator);
    for (Animation* animation : root->GetComponentsInChildren<Animation>(true)) animations_.emplace_back(animation);
  }
  // Hands the parts a speed that was set before they were known.
  ApplySpeed(playbackSpeed);
}

// Each walk goes by index over handles: a part's own callbacks, such as a stop action, may reach back into the effect.
template <class Visit>
void EffectPlayback::ForEachSystem(Visit&& visit) {
  Gather();
  for (size_t i = 0; i < particleSystems_.size(); ++i) {
    // A part destroyed since the gathering leaves an empty handle and is skipped.
    if (ParticleSystem* system = particleSystems_[i].Get()) visit(*system);
  }
}

template <class Visit>
void EffectPlayback::ForEachAnimator(Visit&& visit) {
  Gather();
  for (size_t i = 0; i < animators_.size(); ++i) {
    if (Animator* animator = animators_[i].Get()) visit(*animator);
  }
}

template <class Visit>
void EffectPlayback::ForEachAnimation(Visit&& visit) {
  Gather();
  for (size_t i = 0; i < animations_.size(); ++i) {
    if (Animation* animation = animations_[i].Get()) visit(*animation);
  }
}

void EffectPlayback::ApplySpeed(float speed) {
  ForEachSystem([speed](ParticleSystem& system) { system.main.simulationSpeed = speed; });
  ForEachAnimator([speed](Animator& animator) { animator.speed = speed; });
  ForEachAnimation([speed](Animation& animation) {
    if (AnimationState* state = DefaultState(animation)) state->speed = speed;
  });
}

void EffectPlayback::SetPlaybackSpeed(float value) {
  playbackSpeed = value;
  ApplySpeed(value);
}

void EffectPlayback::Play() {
  if (state == PlayState::Playing) Stop();
  state = PlayState::Pending;
}

void EffectPlayback::Stop() {
  if (state == PlayState::Stopping) return;
  // Set before the callbacks run, so that a fade-out listener that calls Play leaves the effect
  // pending and is not overwritten. A pending or paused effect comes this way too.
  state = PlayState::Fadeouting;
  // The false leaves out child systems, which are in the gathered list themselves.
  ForEachSystem([](ParticleSystem& system) { system.Stop(false, ParticleStopBehavior::StopEmitting); });
  ForEachAnimator([](Animator& animator) { animator.SetEnabled(false); });
  ForEachAnimation([](Animation& animation) {
    if (animation.playAutomatically) {
      animation.SetEnabled(false);
    } else {
      animation.Stop();
    }
  });
  CallOnce(FadeoutEvent);
}

void EffectPlayback::Pause() {
  // A pending effect cannot be paused: its delay goes on counting.
  if (state != PlayState::Playing) return;
  ForEachSystem([](ParticleSystem& system) { system.Pause(false); });
  // Speed 0 holds the current pose, whereas switching the animator off and on is how Advance
  // starts it over.
  ForEachAnimator([](Animator& animator) { animator.speed = 0; });
  ForEachAnimation([](Animation& animation) {
    if (AnimationState* state = DefaultState(animation)) state->speed = 0;
  });
  state = PlayState::Pausing;
}

void EffectPlayback::Resume() {
  if (state != PlayState::Pausing) return;
  ForEachSystem([this](ParticleSystem& system) {
    system.main.simulationSpeed = playbackSpeed;
    system.Play(false);
  });
  ForEachAnimator([this](Animator& animator) { animator.speed = playbackSpeed; });
  ForEachAnimation([this](Animation& animation) {
    if (AnimationState* state = DefaultState(animation)) state->speed = playbackSpeed;
  });
  state = PlayState::Playing;
}

void EffectPlayback::Reset() {
  state = PlayState::Stopping;
  timer = 0;
  DropCallbacks();
}

void EffectPlayback::DropCallbacks() {
  FadeoutEvent.Clear();
  FinishEvent.Clear();
}

void EffectPlayback::ReplaceWith(Listeners<>& event, std::function<void()> callback) {
  event.Clear();
  event.Add(std::move(callback));
}

void EffectPlayback::ClearPlayback() {
  looping = false;
  noScalable = false;
  delay = 0;
  duration = 5;
  fadeout = 1;
  playbackSpeed = 1;
  state = PlayState::Stopping;
  timer = 0;
  DropCallbacks();
  // The flag must fall together with the lists; left set, the next walk would find them empty and
  // gather nothing.
  gathered_ = false;
  particleSystems_.clear();
  animators_.clear();
  animations_.clear();
}

void EffectPlayback::Advance(float deltaTime) {
  if (state == PlayState::Stopping || state == PlayState::Pausing) return;
  // At a playback speed of 2, a duration of 5 is over after 2.5 seconds of game time.
  timer += deltaTime * playbackSpeed;
  if (state == PlayState::Pending && timer >= delay) {
    ForEachSystem([](ParticleSystem& system) { system.Play(false); });
    // Switched off and on again, so that each starts over from its first state.
    ForEachAnimator([](Animator& animator) {
      animator.SetEnabled(false);
      animator.SetEnabled(true);
    });
    ForEachAnimation([](Animation& animation) {
      // Mirrors Stop, which disables an automatically playing animation: it has to be enabled
      // again here, while the other kind is only rewound and played.
      if (animation.playAutomatically) {
        animation.SetEnabled(false);
        animation.SetEnabled(true);
      } else {
        animation.Stop();
        animation.Play();
      }
    });
    state = PlayState::Playing;
  }
  // A looping effect passes this by and stays in Playing until Stop is called from outside.
  if (!looping && state == PlayState::Playing) {
    if (timer < duration) return;
    // Leaves the state at Fadeouting, so the check below can finish the effect in this same step
    // when the timer has already passed the fade-out as well.
    Stop();
  }
  // The end is measured from the duration, not from the moment of Stop. With a duration of 5 and a
  // fade-out of 1, an effect stopped at 2 finishes at 6, and a looping one stopped at 20 finishes
  // in its next step.
  if (state == PlayState::Fadeouting && timer >= duration + fadeout) {
    // Changed before the callback, so that a listener may call Play for another round.
    state = PlayState::Stopping;
    CallOnce(FinishEvent);
  }
}

}  // namespace Velmora
