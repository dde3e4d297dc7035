/*
 * Plays a component's clips by keeping one named state per clip and blending the enabled ones into
 * a shared pose. Play, CrossFade and Stop only change the states' time, weight and fade; no
 * transform moves until Sample runs. Step advances time and fades, retires clips that ended, then
 * samples whatever still plays. The pose is built on first use from the component's transform and
 * kept afterwards.
 */
#include "platform/animation/animation.h"

#include <cmath>

#include "platform/animation/animated_pose.h"
#include "platform/animation/animation_system.h"
#include "platform/assets/fields/fields.h"

namespace Engine {

float AnimationState::NormalizedTime() const {
  const float length = Length();
  return length > 0 ? time / length : 0;
}

void AnimationState::SetNormalizedTime(float share) { time = share * Length(); }

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::AddClip(AnimationClip* added, std::string_view name) {
  if (!added) return;
  if (AnimationState* state = GetState(name)) {
    // Only the clip is swapped: time, weight, fade and wrap mode carry on from the old one.
    state->clip = added;
    return;
  }
  auto state = std::make_unique<AnimationState>();
  state->name = name;
  state->clip = added;
  // The mode is copied here, so a later change of the component's wrapMode doesn't reach states
  // already added.
  state->wrapMode = wrapMode != WrapMode::Default ? wrapMode : added->wrapMode;
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const auto& state) { return state->name == name; });
}

void Animation::RemoveClip(AnimationClip* removed) {
  std::erase_if(states_, [&](const auto& state) { return state->clip == removed; });
}

AnimationState* Animation::GetState(std::string_view name) {
  for (const auto& state : states_) {
    if (state->name == name) return state.get();
  }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* played = GetState(name);
  if (!played) return false;
  for (const auto& state : states_) {
    if (state.get() == played) continue;
    state->enabled = false;
    state->weight = 0;
  }
  // A state already playing, even one fading out, keeps its time and doesn't restart.
  if (!played->enabled) played->time = 0;
  played->enabled = true;
  played->weight = 1;
  // Ends a running fade, which Step would otherwise carry on from the full weight.
  played->fadeSpeed = 0;
  return true;
}

bool Animation::Play() {
  if (!clip) return false;
  for (const auto& state : states_) {
    if (state->clip == clip) return Play(state->name);
  }
  return false;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  // Written as a negation so that NaN, like zero and negative lengths, switches at once and never
  // reaches the division below.
  if (!(fadeLength > 0)) return Play(name);
  for (const auto& state : states_) {
    state->fadeTarget = state.get() == target ? 1.f : 0.f;
    // The rate is for a full change of weight: a length of 0.25 gives 4 a second, so a weight
    // already at 0.5 arrives in half the time.
    state->fadeSpeed = 1 / fadeLength;
  }
  if (!target->enabled) {
    target->time = 0;
    target->weight = 0;
  }
  target->enabled = true;
  return true;
}

void Animation::Stop() {
  for (const auto& state : states_) {
    state->enabled = false;
    state->time = 0;
    state->weight = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* state = GetState(name)) {
    state->enabled = false;
    state->time = 0;
    state->weight = 0;
  }
}

bool Animation::IsPlaying() const {
  return std::ranges::any_of(states_, [](const auto& state) { return state->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
  return std::ranges::any_of(states_, [&](const auto& state) { return state->enabled && state->name == name; });
}

AnimatedPose& Animation::Pose() {
  if (!pose_) pose_ = std::make_unique<AnimatedPose>(GetTransform());
  return *pose_;
}

void Animation::Sample() {
  AnimatedPose& pose = Pose();
  pose.BeginLayer(false);
  float total = 0;
  for (const auto& state : states_) {
    if (!state->enabled || !state->clip || state->weight <= 0) continue;
    // Weights 0.5, 0.5 and 1 give shares of 1, 0.5 and 0.5, which leave the clips at 0.25, 0.25
    // and 0.5 of the result.
    total += state->weight;
    // Each state in its share of what came before, so that the weights add up whatever their sum.
    pose.Sample(pose.Bind(*state->clip), state->time, state->weight / total);
  }
  pose.EndLayer(1);
  // What no playing clip moves stays where the last one left it.
  pose.Apply(true);
}

void Animation::Step(float deltaTime) {
  if (cullingType == AnimationCullingType::BasedOnRenderers && !Pose().IsAnyRendererVisible()) return;
  for (const auto& state : states_) {
    if (!state->enabled) continue;
    state->time += deltaTime * state->speed;
    if (state->fadeSpeed > 0) {
      const float step = state->fadeSpeed * deltaTime;
      // Clamping lands exactly on the target, so the equality tests below hold.
      state->weight = state->weight < state->fadeTarget ? std::min(state->weight + step, state->fadeTarget)
                                                        : std::max(state->weight - step, state->fadeTarget);
      if (state->weight == state->fadeTarget) state->fadeSpeed = 0;
      if (state->weight == 0 && state->fadeTarget == 0) state->enabled = false;
    }
    // A clip that plays once ends at its last frame.
    const WrapMode mode = state->wrapMode;
    const bool stops = mode == WrapMode::Default || mode == WrapMode::Once;
    if (stops && state->time >= state->Length() && state->Length() > 0) {
      state->time = state->Length();
      // Sampled while still enabled, since Sample skips disabled states and the last frame would
      // never reach the transforms.
      Sample();
      state->enabled = false;
      state->time = 0;
    }
  }
  if (IsPlaying()) Sample();
}

void Animation::Describe(Fields& f) {
  f.Field("clip", clip);
  f.Field("playAutomatically", playAutomatically);
  f.Enum("wrapMode", wrapMode, {"Default", "Once", "Loop", "", "PingPong", "", "", "", "ClampForever"});
  f.Enum("cullingType", cullingType, {"AlwaysAnimate", "BasedOnRenderers"});
  std::vector<Ref<AnimationClip>> clips;
  for (const auto& state : states_) clips.push_back(state->clip);
  f.Field("clips", clips);
  if (!f.IsReading()) return;
  // Rebuilt after wrapMode was read, because AddClip copies it; each state is named after its
  // clip.
  states_.clear();
  for (const Ref<AnimationClip>& each : clips) {
    if (each) AddClip(each.Get(), each->Name());
  }
}

void Animation::OnEnable() {
  AnimationSystem::Add(*this);
  if (playAutomatically) Play();
}

void Animation::OnDisable() {
  AnimationSystem::Remove(*this);
  Stop();
}

void Animation::OnDestroy() { AnimationSystem::Remove(*this); }

}  // namespace Engine
