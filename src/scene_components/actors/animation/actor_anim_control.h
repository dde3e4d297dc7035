#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/animation/animator.h"
#include "pools/animation/actor_anim_controller_setting.h"

namespace Quorvel {

/// What an actor's animation controller does, whichever runtime holds it: it asks the shared setting for the full
/// clips of the states that the animator plays or enters, lets scripts ask for clips ahead of playing them, chooses the
/// animator's culling mode, and says when the actor must stay hidden because it has nothing to play yet. The entity
/// and the classic controller are thin shells around one of these; they own the actor render, so the operations that
/// end in the rendering rule hand back whether the actor should be hidden and leave it to the shell to apply.
class ActorAnimControl {
 public:
  using Callback = std::function<void()>;
  /// Whether the actor should be hidden for want of clips; empty when nothing is to change (not initialised, or a
  /// callback ended this controller's life).
  using RenderingOff = std::optional<bool>;

  /// True when it has just become initialised, so that the shell files it and finds its actor render. Outside
  /// asset-bundle mode, or with no animator or setting (logged with `objectName`), it stays idle.
  bool TryInitialize(std::string_view objectName);
  /// True when it had been initialised: the shell unfiles it and shows its actor again. The culling mode stays.
  bool TryDestroy();
  /// Whether a disable should give the clips back: not the main role, on a device with less than the most memory.
  bool IsReleasedOnDisable() const;
  /// Every field back to its first value; a pending callback is dropped.
  void Reset();

  /// The frame's work: culling mode, the clip update and, once after each initialisation, the clips of the states
  /// already playing.
  RenderingOff Update();
  /// The state machine entered or left a state on `layer`.
  void OnStateChange(int layer);

  void Clear();
  void SetLoadPriority(LoadPriority priority);
  void SetIsMainRole(bool value) { isMainRole = value; }
  void SetIsInUI(bool value) { isInUI = value; }
  void SetAnimatorIsAlwaysAnimate(bool value) { isAlwaysAnimate = value; }
  bool IsActiveClipsAllLoaded() const;
  /// Waits for the named stand-by clips (comma-separated) and then calls `callback` once; with
  /// `isForceRenderingOff` the actor stays hidden meanwhile. When every clip is already in, or nothing streams, the
  /// callback runs at once. Without a setting nothing happens.
  RenderingOff PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff, Callback callback);
  /// The full clip's length for a stand-by clip, even before it has come.
  float GetAnimationClipLength(AnimationClip* clip) const;

  Ref<Animator> animator;
  Ref<ActorAnimControllerSetting> setting;
  bool isInitialized = false;
  AnimatorCullingMode orignalCullingMode = AnimatorCullingMode::AlwaysAnimate;
  bool isMainRole = false;
  bool isInUI = false;
  bool isAlwaysAnimate = false;
  bool isNeedUpdateAnimatorClipInfo = false;
  Callback preActiveAction;
  /// Clips waited for with the actor hidden, and without.
  std::vector<Ref<AnimationClip>> preActiveClipActiveList;
  std::vector<Ref<AnimationClip>> onlyPreActiveClipList;

 private:
  void UpdateAnimatorCullingMode();
  RenderingOff UpdateActorAnimationClip();
  RenderingOff UpdateAnimatorClipInfo();
  /// The rendering rule: hidden while the setting has no clip to show or a hiding wait is not over.
  bool IsRenderingOff() const;
  void ActivateLayerClips(int layer, bool withNext);

  /// Counts the ends of initialised lives, so that a callback that ended this one is noticed.
  uint32_t life_ = 0;
};

/// What the actor render and the scripts call on either actor animation controller that needs nothing of its shell.
class ActorAnimControlFace {
 public:
  void Clear() { control_.Clear(); }
  void SetIsMainRole(bool value) { control_.SetIsMainRole(value); }
  void SetIsInUI(bool value) { control_.SetIsInUI(value); }
  void SetAnimatorIsAlwaysAnimate(bool value) { control_.SetAnimatorIsAlwaysAnimate(value); }
  bool IsActiveClipsAllLoaded() const { return control_.IsActiveClipsAllLoaded(); }
  float GetAnimationClipLength(AnimationClip* clip) const { return control_.GetAnimationClipLength(clip); }
  void OnStateChange(int layer) { control_.OnStateChange(layer); }

  Animator* GetAnimator() const { return control_.animator.Get(); }
  void SetAnimator(Animator* animator) { control_.animator = animator; }
  ActorAnimControllerSetting* GetSetting() const { return control_.setting.Get(); }
  void SetSetting(ActorAnimControllerSetting* setting) { control_.setting = setting; }
  bool IsInitialized() const { return control_.isInitialized; }
  const ActorAnimControl& Control() const { return control_; }
  ActorAnimControl& Control() { return control_; }

 protected:
  ActorAnimControl control_;
};

/// The initialised controllers of one runtime, by animator. The first controller of an animator is kept.
class ActorAnimControllerTable {
 public:
  /// The control of a filed controller, or null if it is gone.
  using Resolve = ActorAnimControl* (*)(Object* controller);

  explicit ActorAnimControllerTable(Resolve resolve) : resolve_(resolve) {}

  void AddController(Animator* animator, Object* controller);
  void RemoveController(Animator* animator, Object* controller);
  /// The filed controller's state-change handling, if the animator has one.
  void OnStateChange(Animator& animator, int layer);
  bool Contains(Animator* animator) const { return animator && controllerDic_.contains(animator); }
  void Clear() { controllerDic_.clear(); }

 private:
  Resolve resolve_;
  std::unordered_map<Ref<Animator>, Ref<Object>> controllerDic_;
};

}  // namespace Quorvel
