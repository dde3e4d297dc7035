#pragma once

#include "pools/animation/anim_controller_attach.h"
#include "scene_components/actors/animation/actor_anim_control.h"

namespace Quorvel {

class ActorRender;
class ClassicNode;
struct RGUIActorAnimControllerItem;

/// The actor animation controller on a plain scene object: the same work as the entity one, with its animator and
/// setting stored in the template.
class ActorAnimController final : public Behaviour, public ActorAnimControlFace, public IAnimControllerAttach {
  ENGINE_OBJECT(ActorAnimController, Behaviour);

 public:
  // What the actor render and the scripts call, beside the shared ones.
  void SetLoadPriority(LoadPriority priority) override { control_.SetLoadPriority(priority); }
  void PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff, ActorAnimControl::Callback callback);

  void Describe(Fields& f) override;
  /// The classic form of an entity actor's controller: its setting made from the template's, over an override
  /// controller of its own that its animator plays.
  static void ToClassic(const RGUIActorAnimControllerItem& item, ClassicNode& node);

  Ref<ActorRender> actorRender;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  void TryInitialize();
  void TryDestroy();
  void ApplyRenderingOff(ActorAnimControl::RenderingOff off);
};

/// The classic runtime's initialised actor controllers, by animator.
class ActorAnimControllers {
 public:
  static ActorAnimControllerTable& Table();
  static void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex);
  static void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layerIndex);
};

/// Sits on the states of the actors' controllers and tells both runtimes' controllers of every state entry and exit,
/// so that one controller asset serves actors of either.
class ActorAnimStateMachineBehaviour final : public StateMachineBehaviour {
  ENGINE_OBJECT(ActorAnimStateMachineBehaviour, StateMachineBehaviour);

 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layerIndex) override;
};

}  // namespace Quorvel
