#include "classic/actors/actor_anim_controller.h"

#include "classic/actors/actor_render.h"
#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"
#include "scene_components/actors/rgui_actor_anim_controller.h"

namespace Quorvel {

void ActorAnimController::Describe(Fields& f) {
  Behaviour::Describe(f);
  Ref<Animator> animator = control_.animator;
  Ref<ActorAnimControllerSetting> setting = control_.setting;
  f.Field("animator", animator);
  f.Field("setting", setting);
  control_.animator = animator;
  control_.setting = setting;
}

void ActorAnimController::OnEnable() { TryInitialize(); }

void ActorAnimController::OnDisable() {
  if (control_.IsReleasedOnDisable()) TryDestroy();
}

void ActorAnimController::OnDestroy() { TryDestroy(); }

void ActorAnimController::OnUpdate() { ApplyRenderingOff(control_.Update()); }

void ActorAnimController::PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff,
                                        ActorAnimControl::Callback callback) {
  ApplyRenderingOff(control_.PreActiveClip(clipNameStr, isForceRenderingOff, std::move(callback)));
}

void ActorAnimController::TryInitialize() {
  if (!control_.TryInitialize(GetObject().Name())) return;
  ActorAnimControllers::Table().AddController(control_.animator.Get(), this);
  actorRender = GetObject().GetComponent<ActorRender>();
}

void ActorAnimController::TryDestroy() {
  if (!control_.TryDestroy()) return;
  ActorAnimControllers::Table().RemoveController(control_.animator.Get(), this);
  if (SystemInfos::GetIsAssetBundle()) ApplyRenderingOff(false);
}

void ActorAnimController::ApplyRenderingOff(ActorAnimControl::RenderingOff off) {
  if (!off || !SystemInfos::GetIsAssetBundle()) return;
  if (ActorRender* render = actorRender.Get()) render->SetForceRenderingOffInAnim(*off);
}

ActorAnimControllerTable& ActorAnimControllers::Table() {
  static ActorAnimControllerTable table([](Object* controller) -> ActorAnimControl* {
    auto* found = Cast<ActorAnimController>(controller);
    return found ? &found->Control() : nullptr;
  });
  return table;
}

void ActorAnimControllers::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  Table().OnStateChange(animator, layerIndex);
}

void ActorAnimControllers::OnStateExit(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  Table().OnStateChange(animator, layerIndex);
}

void ActorAnimStateMachineBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex) {
  ActorAnimControllers::OnStateEnter(animator, info, layerIndex);
  RGUIActorAnimControllers::OnStateEnter(animator, info, layerIndex);
}

void ActorAnimStateMachineBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layerIndex) {
  ActorAnimControllers::OnStateExit(animator, info, layerIndex);
  RGUIActorAnimControllers::OnStateExit(animator, info, layerIndex);
}

}  // namespace Quorvel
