#pragma once

#include <memory>
#include <vector>

#include "platform/animation/animated_pose.h"
#include "platform/animation/animator.h"

namespace Engine {

/// What the animator derives from its controller, and where each layer stands.
struct Animator::Run {
  struct Parameter {
    int32_t hash;
    AnimatorControllerParameterType type;
    float value;  ///< Integers and bools too: both fit a float's exact range here.
  };
  struct State {
    const AnimatorState* definition;
    int32_t fullPathHash;
    int32_t shortNameHash;
    int32_t tagHash;
    Ref<AnimationClip> motion;  ///< After the controller's overrides.
    int clip = -1;              ///< In the pose; -1 for none.
    std::vector<StateMachineBehaviour*> behaviours;
  };
  struct Layer {
    const AnimatorControllerLayer* definition;
    std::vector<State> states;
    float weight;
    int current = -1;
    float currentTime = 0;  ///< Normalised.
    int next = -1;
    float nextTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;  ///< Seconds.
    // A request of Play or CrossFade, for the next step.
    int pending = -1;
    float pendingTime = 0;
    float pendingFade = 0;
  };

  const AnimatorController* definition = nullptr;
  uint32_t overrideVersion = 0;
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  std::unique_ptr<AnimatedPose> pose;

  Parameter* Find(int32_t hash) {
    for (Parameter& each : parameters) {
      if (each.hash == hash) return &each;
    }
    return nullptr;
  }
};

/// The state's length in seconds at speed 1: that of its clip, or one second without one.
inline float StateLength(const Animator::Run::State& state) {
  const AnimationClip* clip = state.motion.Get();
  return clip && clip->Length() > 0 ? clip->Length() : 1.f;
}

AnimatorStateInfo InfoOf(const Animator::Run::State& state, float normalizedTime);

}  // namespace Engine
