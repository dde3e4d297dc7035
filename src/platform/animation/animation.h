#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class AnimatedPose;

enum class AnimationCullingType : uint8_t { AlwaysAnimate, BasedOnRenderers };

/// One clip of a clip-list animation, as it plays.
struct AnimationState {
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1;
  /// Seconds since it started, past the length too.
  float time = 0;
  float weight = 0;
  bool enabled = false;
  WrapMode wrapMode = WrapMode::Default;

  float Length() const { return clip ? clip->Length() : 0; }
  float NormalizedTime() const;
  void SetNormalizedTime(float share);

 private:
  friend class Animation;
  float fadeSpeed = 0;
  float fadeTarget = 0;
};

/// Plays clips by name on the transforms below its object, one at a time or fading between them.
class Animation : public Behaviour {
  ENGINE_OBJECT(Animation, Behaviour);

 public:
  Animation();
  ~Animation() override;

  /// Played when it is enabled with `playAutomatically` on, and by Play without a name.
  Ref<AnimationClip> clip;
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;
  AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

  /// Replaces a clip of the same name.
  void AddClip(AnimationClip* clip, std::string_view name);
  void RemoveClip(std::string_view name);
  /// Every name under which the clip was added.
  void RemoveClip(AnimationClip* clip);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  /// Null for a name that it lacks.
  AnimationState* GetState(std::string_view name);
  std::span<const std::unique_ptr<AnimationState>> States() const { return states_; }

  /// Stops the others. False for a name that it lacks.
  bool Play(std::string_view name);
  bool Play();
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  /// Moves the transforms to where the playing states are now.
  void Sample();

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;

  void Step(float deltaTime);
  AnimatedPose& Pose();

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::unique_ptr<AnimatedPose> pose_;
  uint32_t listIndex_ = 0;
};

}  // namespace Engine
