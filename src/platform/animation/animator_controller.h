#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace Engine {

class Animator;
class AnimatorController;
struct AnimatorStateInfo;

/// The animator's hash of a name: the CRC-32 of its UTF-8 bytes, as a signed number.
int32_t AnimatorNameHash(std::string_view name);

enum class AnimatorControllerParameterType : uint8_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;

  int32_t NameHash() const { return AnimatorNameHash(name); }
  void Describe(Fields& f);
};

/// Code that runs with a state: one copy of it for each animator that plays the controller. A derived class lists
/// its stored fields in Describe and is added to StoredTypes, so that a controller can name it.
class StateMachineBehaviour : public Object {
  ENGINE_OBJECT(StateMachineBehaviour, Object);

 public:
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  /// Each frame that the state plays, also during a transition into or out of it.
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

enum class AnimatorConditionMode : uint8_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;

  void Describe(Fields& f);
};

/// A way out of a state, taken when all its conditions hold and, with an exit time, once the state's normalised time
/// passes it (a time below 1 is met in every loop).
struct AnimatorStateTransition {
  /// The name of a state of the same layer.
  std::string destination;
  bool hasExitTime = false;
  float exitTime = 0.75f;
  /// Seconds when fixed, otherwise a share of the source state's length.
  float duration = 0.25f;
  bool hasFixedDuration = true;
  /// The destination's normalised time at the start.
  float offset = 0;
  std::vector<AnimatorCondition> conditions;

  void Describe(Fields& f);
};

struct AnimatorState {
  std::string name;
  std::string tag;
  /// None plays nothing and lasts one second.
  Ref<AnimationClip> motion;
  float speed = 1;
  std::vector<AnimatorStateTransition> transitions;
  /// The controller's own copies, which animators clone. The controller destroys them.
  std::vector<StateMachineBehaviour*> behaviours;

  void Describe(Fields& f);
};

enum class AnimatorLayerBlendingMode : uint8_t { Override, Additive };

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1;
  AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
  /// The state that plays first; empty is the first state.
  std::string defaultState;
  std::vector<AnimatorState> states;
  /// Taken from whichever state plays.
  std::vector<AnimatorStateTransition> anyStateTransitions;

  void Describe(Fields& f);
};

/// What an animator plays: a state machine, directly or through clip overrides.
class RuntimeAnimatorController : public Asset {
  ENGINE_OBJECT(RuntimeAnimatorController, Asset);

 public:
  /// The state machine at the bottom of any overrides; null if there is none.
  virtual const AnimatorController* Definition() const { return nullptr; }
  /// The clip that plays where the state machine names `clip`.
  virtual AnimationClip* Resolve(AnimationClip* clip) const { return clip; }
  /// Changes whenever Resolve may answer differently.
  virtual uint32_t OverrideVersion() const { return 0; }

  /// The clips that play, once each, in the order of the states.
  std::vector<AnimationClip*> AnimationClips() const;
};

class AnimatorController : public RuntimeAnimatorController {
  ENGINE_OBJECT(AnimatorController, RuntimeAnimatorController);

 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  const AnimatorController* Definition() const override { return this; }

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;

 protected:
  void OnDestroy() override;
};

/// Plays another controller's state machine with some of its clips replaced. Every animator that plays it sees a
/// change at its next step.
class AnimatorOverrideController : public RuntimeAnimatorController {
  ENGINE_OBJECT(AnimatorOverrideController, RuntimeAnimatorController);

 public:
  using Override = std::pair<Ref<AnimationClip>, Ref<AnimationClip>>;

  AnimatorOverrideController() = default;
  explicit AnimatorOverrideController(RuntimeAnimatorController* base) { SetBase(base); }

  RuntimeAnimatorController* Base() const { return base_.Get(); }
  /// Keeps the overrides of clips that the new base has too.
  void SetBase(RuntimeAnimatorController* base);

  /// The replacement of a clip of the base, or null when it plays as it is.
  AnimationClip* Get(AnimationClip* original) const;
  AnimationClip* Get(std::string_view originalName) const;
  /// Null takes the override away.
  void Set(AnimationClip* original, AnimationClip* replacement);
  void Set(std::string_view originalName, AnimationClip* replacement);
  /// One pair for each clip of the base, with null where it plays as it is.
  std::vector<Override> GetOverrides() const;
  void ApplyOverrides(const std::vector<Override>& overrides);
  int OverridesCount() const;

  const AnimatorController* Definition() const override;
  AnimationClip* Resolve(AnimationClip* clip) const override;
  uint32_t OverrideVersion() const override;

  void Describe(Fields& f) override;

 private:
  Ref<RuntimeAnimatorController> base_;
  std::vector<Override> overrides_;
  uint32_t version_ = 1;
};

}  // namespace Engine
