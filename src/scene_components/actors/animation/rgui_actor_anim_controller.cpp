/*
 * Runs the animation control as a component of an entity node. Reading fills two ids, linking
 * finds the animator, awaking fetches the shared setting, and enabling initialises the control and
 * starts the per-frame updates. Linking must come before awaking, because the setting takes its
 * source controller from the linked animator. Each hide-or-show answer of the control passes
 * through ApplyRenderingOff to the actor render. Settings live in a static lookup, and a static
 * table leads animator state events to the filed controller.
 */
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/com_kinds.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/system_infos.h"
#include "pools/animation/animation_clip_pools.h"
#include "scene_components/actors/render/rgui_actor_render.h"

namespace Quorvel {

void RGUIActorAnimControllerItem::Describe(RecordFields& f) {
  f.Link("animatorLinkId", animatorLinkId);
  f.ActorAnimSettingId("settingId", settingId);
}

ActorAnimControllerSetting* RGUIActorAnimControllerSettings::MakeSetting(const RGUIData* rguiData, int id) {
  ActorAnimControllerSetting* setting = New<ActorAnimControllerSetting>();
  setting->SetName(std::to_string(id));
  // A blob's setting may list no clip at all: its actors then play what their controller has.
  setting->isEmptyAllowed = true;
  // With three settings in the blob, ids 0 to 2 are found, while -1 or 3 gives a named setting
  // without clips. GetSetting files that one as well, so callers get a setting in either case.
  if (!rguiData || id < 0 || static_cast<size_t>(id) >= rguiData->actorAnimControllerSettings.size()) return setting;
  AnimationClipPools& pools = AnimationClipPools::Instance();
  for (const ActorAnimSettingItem::OverrideClipItem& item :
       rguiData->actorAnimControllerSettings[id].overrideClipItems) {
    // The stand-by clips are small and shipped with the game: taken at once, and held while the setting lives.
    AnimationClip* clip =
        pools.TryGetOrLoadClip(rguiData->GetString(item.clipBundleNameStrId),
                               rguiData->GetString(item.clipAssetNameStrId), LoadPriority::WxSync, false);
    // The names are copied into strings of the setting's own, so they do not depend on the blob's
    // storage.
    setting->overrideClipItems.push_back({clip, std::string(rguiData->GetString(item.overrideBundleNameStrId)),
                                          std::string(rguiData->GetString(item.overrideAssetNameStrId)), item.length});
  }
  return setting;
}

void RGUIActorAnimControllerSettings::OnGameStop() {
  // The settings themselves go, so that restarts do not pile them up.
  for (auto& entry : std::exchange(lookup, {})) Destroy(entry.second.Get());
}

ActorAnimControllerSetting* RGUIActorAnimControllerSettings::GetSetting(const RGUIData* rguiData, int rguiDataId,
                                                                        int id, Animator* animator) {
  // A first request files a null entry under the key, and the next line fills it through this
  // reference.
  Ref<ActorAnimControllerSetting>& entry = lookup[{rguiDataId, id}];
  if (!entry) entry = MakeSetting(rguiData, id);
  RuntimeAnimatorController* controller = animator ? animator->RuntimeController() : nullptr;
  // Written on each call: among actors that share a setting, the latest to awake decides the
  // source controller.
  entry->sourceController = Cast<AnimatorOverrideController>(controller);
  return entry.Get();
}

void RGUIActorAnimController::Release() {
  // Puts the fields back to their defaults for the next use; ReadInPool then overwrites both ids.
  control_.Reset();
  animatorLinkId = -1;
  settingId = 0;
  actorRender = nullptr;
}

void RGUIActorAnimController::ReadInPool(int index) {
  const RGUIActorAnimControllerItem& item = Record<RGUIActorAnimControllerItem>(index);
  animatorLinkId = item.animatorLinkId;
  settingId = item.settingId;
}

void RGUIActorAnimController::OnLinkInNodeTree() {
  const RGUINode* linked = Linked(animatorLinkId);
  SceneObject* object = linked ? linked->GetGameObject() : nullptr;
  // A missing node, object or Animator leaves null here, and the control then refuses to
  // initialise.
  control_.animator = object ? object->GetComponent<Animator>() : nullptr;
}

void RGUIActorAnimController::OnAwakeInNodeTree() {
  control_.setting = RGUIActorAnimControllerSettings::GetSetting(rguiData, rguiData ? rguiData->rguiDataId : -1,
                                                                 settingId, control_.animator.Get());
}

void RGUIActorAnimController::OnEnableInNodeTree() {
  // Does nothing if the control stayed initialised through the last disable. The update is added
  // in either case, and an idle control answers it with an empty result.
  TryInitialize();
  RGUIRunners::AddUpdate(this);
}

void RGUIActorAnimController::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  // A main role, or any actor on a device of the largest memory class, stays initialised and filed
  // while disabled, so its clips are at hand when it is enabled again.
  if (control_.IsReleasedOnDisable()) TryDestroy();
}

// Ends a life that the disable left running; after a disable that already ended it, this has no
// effect.
void RGUIActorAnimController::OnDestroyInNodeTree() { TryDestroy(); }

void RGUIActorAnimController::OnUpdate() { ApplyRenderingOff(control_.Update()); }

void RGUIActorAnimController::PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff,
                                            ActorAnimControl::Callback callback) {
  ApplyRenderingOff(control_.PreActiveClip(clipNameStr, isForceRenderingOff, std::move(callback)));
}

void RGUIActorAnimController::TryInitialize() {
  const SceneObject* object = GetGameObject();
  // Passes only at the moment of becoming initialised, so filing and the render lookup happen once
  // per life.
  if (!control_.TryInitialize(object ? std::string_view(object->Name()) : std::string_view())) return;
  RGUIActorAnimControllers::Table().AddController(control_.animator.Get(), this);
  actorRender = GetCom<RGUIActorRender>(ComType::ActorRender);
}

void RGUIActorAnimController::TryDestroy() {
  if (!control_.TryDestroy()) return;
  // The control keeps its animator through TryDestroy, so the key used for filing is still there
  // to unfile with.
  RGUIActorAnimControllers::Table().RemoveController(control_.animator.Get(), this);
  // The last update may have left the actor hidden, and no later one of this life would show it
  // again.
  if (SystemInfos::GetIsAssetBundle()) ApplyRenderingOff(false);
}

void RGUIActorAnimController::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("Animator", control_.animator.Get());
  rows.Label("AnimControllerSetting");
  const ActorAnimControllerSetting* setting = control_.setting.Get();
  rows.Object("OverrideController", setting ? setting->sourceController.Get() : nullptr);
  if (!setting) return;
  for (const ActorAnimControllerSetting::OverrideClipItem& item : setting->overrideClipItems) {
    rows.Object("clip", item.clip.Get());
    rows.Label("overrideBundleName", item.overrideBundleName);
    rows.Label("overrideAssetName", item.overrideAssetName);
    rows.Float("length", item.length);
  }
}

void RGUIActorAnimController::ApplyRenderingOff(ActorAnimControl::RenderingOff off) {
  // An empty answer leaves the render as it was, which differs from false, which shows the actor.
  if (!off || !SystemInfos::GetIsAssetBundle()) return;
  if (RGUIActorRender* render = actorRender.Get()) render->SetForceRenderingOffInAnim(*off);
}

ActorAnimControllerTable& RGUIActorAnimControllers::Table() {
  // Built on first use. The lambda captures nothing, so it converts to the plain function pointer
  // that the table stores; a failed cast gives null, and the table then drops the event.
  static ActorAnimControllerTable table([](Object* controller) -> ActorAnimControl* {
    auto* found = Cast<RGUIActorAnimController>(controller);
    return found ? &found->Control() : nullptr;
  });
  return table;
}

void RGUIActorAnimControllers::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  Table().OnStateChange(animator, layerIndex);
}

// Leaving a state is handled like entering one, because the control looks at the layer's current
// and next clips rather than at the state reported.
void RGUIActorAnimControllers::OnStateExit(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  Table().OnStateChange(animator, layerIndex);
}

void RegisterActorAnimControllerKinds() {
  ComKinds::Add<RGUIActorAnimController, RGUIActorAnimControllerItem>(ComType::ActorAnimController);
}

}  // namespace Quorvel
