#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/avatar.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

class AnimatedPose;
class PrefetchList;

enum class AnimatorUpdateMode : uint8_t { Normal, AnimatePhysics, UnscaledTime };
/// What an animator does while none of the renderers below it is seen: everything, everything but moving the
/// transforms, or nothing at all.
enum class AnimatorCullingMode : uint8_t { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

/// A state as it plays on a layer.
struct AnimatorStateInfo {
  int32_t fullPathHash = 0;  ///< Of "Layer.State".
  int32_t shortNameHash = 0;
  int32_t tagHash = 0;
  /// Seconds of one loop at the state's speed.
  float length = 0;
  float speed = 1;
  float speedMultiplier = 1;
  /// Loops done plus the share of the current one; it grows past 1 for a clip that does not loop too.
  float normalizedTime = 0;
  bool loop = false;

  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const { return tagHash == AnimatorNameHash(tag); }
};

struct AnimatorClipInfo {
  Ref<AnimationClip> clip;
  float weight = 0;
};

/// Plays a controller's state machine on the transforms below its object. Evaluation happens after the updates and
/// routines of a frame and before the late updates. Enabling it again starts from the default states and parameter
/// values, unless `keepAnimatorStateOnDisable` is set; while disabled, it still answers with what it had.
class Animator : public Behaviour {
  ENGINE_OBJECT(Animator, Behaviour);

 public:
  Animator();
  ~Animator() override;

  static int32_t StringToHash(std::string_view name) { return AnimatorNameHash(name); }
  /// A state time that means "go on from where it is, or start at 0 in another state".
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  RuntimeAnimatorController* RuntimeController() const { return controller_.Get(); }
  void SetRuntimeController(RuntimeAnimatorController* controller);
  Avatar* GetAvatar() const { return avatar_.Get(); }
  void SetAvatar(Avatar* avatar) { avatar_ = avatar; }
  /// It has a controller and has taken its states.
  bool IsInitialized() const;

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  bool keepAnimatorStateOnDisable = false;

  /// The controller's parameters, in its order; empty without a controller.
  std::span<const AnimatorControllerParameter> Parameters() const;
  float GetFloat(int32_t nameHash) const;
  int32_t GetInteger(int32_t nameHash) const;
  bool GetBool(int32_t nameHash) const;
  /// An unknown name or a parameter of another type changes nothing and is logged.
  void SetFloat(int32_t nameHash, float value);
  void SetInteger(int32_t nameHash, int32_t value);
  void SetBool(int32_t nameHash, bool value);
  /// Set until a transition that asks for it is taken.
  void SetTrigger(int32_t nameHash);
  void ResetTrigger(int32_t nameHash);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

  int LayerCount() const;
  std::string_view LayerName(int layer) const;
  /// -1 for none.
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // A layer out of range gives an empty answer. Before its first step a layer answers with the state it is to start
  // in, at its beginning, as any animator that has taken its states does.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
  /// By short name or full path. Layer -1 asks whether any layer has it, the layer that Play then takes.
  bool HasState(int layer, int32_t stateHash) const;

  /// Takes effect at the next step. Layer -1 is the first layer that has the state; a state that no layer has is
  /// logged and ignored.
  void Play(int32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  /// A duration that is a share of the current state's length.
  void CrossFade(int32_t stateHash, float normalizedDuration, int layer = -1, float normalizedTime = kKeepTime);
  void CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer = -1, float normalizedTime = kKeepTime);

  /// Goes back to the default states and parameter values, and takes the transforms' present placement as the rest
  /// pose.
  void Rebind();
  /// Moves it on by so many seconds now, as the frame does.
  void Update(float deltaTime);

  /// This animator's copies of its states' behaviours.
  std::span<StateMachineBehaviour* const> Behaviours() const { return behaviours_; }
  template <class T>
  T* GetBehaviour() const {
    for (StateMachineBehaviour* behaviour : behaviours_) {
      if (T* found = Cast<T>(behaviour)) return found;
    }
    return nullptr;
  }

  /// A clip's events as its state passes them.
  Listeners<const AnimationEvent&, const AnimatorStateInfo&>& OnAnimationEvent() { return onEvent_; }
  /// A clip played over the controller, as a timeline's track plays one. The clips of one owner are blended in their
  /// order, each `weight` of the way, and the owner's layer goes over the controller's layers by their summed weight
  /// (at most 1). They stay until set again or cleared; an animator without a controller plays them alone.
  struct OverlayClip {
    Ref<AnimationClip> clip;
    float seconds = 0;
    float weight = 1;
  };
  void SetOverlay(const void* owner, std::span<const OverlayClip> clips);
  void ClearOverlay(const void* owner);
  bool HasOverlay() const { return !overlays_.empty(); }

  /// The value that the clips give a float property this frame, if any clip animates it.
  std::optional<float> AnimatedFloat(std::string_view path, std::string_view property) const;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 public:
  /// Inside the animation layer only.
  struct Run;

 private:
  friend class AnimationSystem;

  void Build();
  void ResolveClips();
  void TearDownRun();
  void StepLayer(int layer, float deltaTime, bool isFollowUp);
  void Enter(int layer, int state);
  void Exit(int layer, int state);
  void FireEvents(int layer, int state, float from, float to);
  bool Holds(const AnimatorStateTransition& transition, int layer, float from, float to);
  void Take(const AnimatorStateTransition& transition, int layer);
  void Pose();
  void PoseOverlays(AnimatedPose& pose);
  /// Whether it was culled.
  bool Step(float deltaTime);
  /// Asks for the lines of the animator that a step reads, ahead of it.
  void PrefetchSelf() const;
  /// Notes where its next step begins to read beyond the animator itself: its run, its layers and its pose.
  void NoteNextReads(PrefetchList& list) const;

  Ref<RuntimeAnimatorController> controller_;
  Ref<Avatar> avatar_;
  std::shared_ptr<Run> run_;
  std::vector<StateMachineBehaviour*> behaviours_;
  Listeners<const AnimationEvent&, const AnimatorStateInfo&> onEvent_;
  uint32_t listIndex_ = 0;
  struct Overlay {
    const void* owner;
    std::vector<OverlayClip> clips;
  };
  std::vector<Overlay> overlays_;
  /// For the overlays of an animator without a controller.
  std::unique_ptr<AnimatedPose> overlayPose_;
};

}  // namespace Engine
