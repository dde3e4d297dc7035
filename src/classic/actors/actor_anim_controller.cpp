/*
 * Connects an actor on a plain scene object to the shared ActorAnimControl, which does the
 * animation work and answers whether rendering is to be forced off. Enabling initialises the
 * control and enters the component in a table by animator; release takes it out again. The state
 * machine behaviour carries the animator's state changes to this table and to the entity
 * controllers. ToClassic fills the component's setting and animator from an entity record and its
 * template node.
 */
#include "classic/actors/actor_anim_controller.h"

#include "classic/actors/actor_render.h"
#include "entity/data/classic_node.h"
#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"

namespace Quorvel {

// Both references are copied out, offered to Field and copied back, so whatever Field puts into
// the locals reaches the control.
void ActorAnimController::Describe(Fields& f) {
  Behaviour::Describe(f);
  Ref<Animator> animator = control_.animator;
  Ref<ActorAnimControllerSetting> setting = control_.setting;
  f.Field("animator", animator);
  f.Field("setting", setting);
  control_.animator = animator;
  control_.setting = setting;
}

void ActorAnimController::ToClassic(const RGUIActorAnimControllerItem& item, ClassicNode& node) {
  auto& controller = node.Add<ActorAnimController>();
  auto* setting = New<ActorAnimControllerSetting>();
  setting->SetName(std::to_string(item.settingId));
  for (const ClassicNode::ActorAnimSlot& slot : node.ActorAnimSetting(item.settingId)) {
    // A clip that isn't found, or is of another type, leaves null here, but the slot is still
    // listed with its bundle, asset and length.
    auto* clip = Cast<AnimationClip>(node.FindAsset(slot.clip, AnimationClip::kType));
    setting->overrideClipItems.push_back(
        {clip, std::string(slot.full.bundle), std::string(slot.full.asset), slot.length});
  }
  controller.SetSetting(setting);
  node.WithLinked<Animator>(item.animatorLinkId, [&controller, setting](Animator& animator) {
    RuntimeAnimatorController* played = animator.RuntimeController();
    auto* over = Cast<AnimatorOverrideController>(played);
    // An override controller already in place is reused, a plain one is wrapped in a new one, and
    // with none played the setting's source is null.
    if (!over && played) {
      over = New<AnimatorOverrideController>(played);
      animator.SetRuntimeController(over);
    }
    setting->sourceController = over;
    controller.SetAnimator(&animator);
  });
}

void ActorAnimController::OnEnable() { TryInitialize(); }

void ActorAnimController::OnDisable() {
  // A control that isn't released on disable stays in the table until OnDestroy.
  if (control_.IsReleasedOnDisable()) TryDestroy();
}

void ActorAnimController::OnDestroy() { TryDestroy(); }

void ActorAnimController::OnUpdate() { ApplyRenderingOff(control_.Update()); }

void ActorAnimController::PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff,
                                        ActorAnimControl::Callback callback) {
  ApplyRenderingOff(control_.PreActiveClip(clipNameStr, isForceRenderingOff, std::move(callback)));
}

void ActorAnimController::TryInitialize() {
  // A refusal by the control ends the enable here, so the component isn't entered in the table.
  if (!control_.TryInitialize(GetObject().Name())) return;
  ActorAnimControllers::Table().AddController(control_.animator.Get(), this);
  actorRender = GetObject().GetComponent<ActorRender>();
}

void ActorAnimController::TryDestroy() {
  if (!control_.TryDestroy()) return;
  // The animator is the table's key and is read after the control's own TryDestroy, so that call
  // must leave it in place.
  ActorAnimControllers::Table().RemoveController(control_.animator.Get(), this);
  if (SystemInfos::GetIsAssetBundle()) ApplyRenderingOff(false);
}

// An empty value means no change and differs from false, which lifts the forcing. Without asset
// bundles nothing reaches the render.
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
