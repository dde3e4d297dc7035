/*
 * Decides which clips an actor needs, asks the shared setting for them and returns whether the
 * actor should be hidden. TryInitialize takes a count on the setting and TryDestroy gives it back,
 * with isInitialized keeping either from acting twice in a row. Each Update sets the culling mode
 * and then walks two wait lists, which PreActiveClip fills and whose emptying fires one callback.
 * That callback may end the controller's life, so life_ is compared around it. A separate table
 * leads state changes from an animator to its controller.
 */
#include "scene_components/actors/animation/actor_anim_control.h"

#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "loading/residency/memory.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

/// Walks a wait list from its end: a clip that is in place leaves it, the others are asked for again.
void WalkWaitList(ActorAnimControllerSetting& setting, std::vector<Ref<AnimationClip>>& list) {
  // Going backwards keeps the index valid across an erase: in a list of three, erasing index 1
  // moves only the entry at 2, which has been visited, and the walk goes on at 0.
  for (size_t i = list.size(); i-- > 0;) {
    AnimationClip* clip = list[i].Get();
    if (setting.IsActiveClip(clip)) {
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));
    } else {
      setting.TryActiveClip(clip);
    }
  }
}

}  // namespace

bool ActorAnimControl::TryInitialize(std::string_view objectName) {
  // False also covers a repeated call, so the shell does not file the same controller twice.
  if (isInitialized || !SystemInfos::GetIsAssetBundle()) return false;
  if (!animator || !setting) {
    WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format("setting或animator为空请检查:{0}", objectName));
    return false;
  }
  isInitialized = true;
  setting->IncRef();
  // Taken before the first Update can overwrite it; UpdateAnimatorCullingMode goes back to this
  // mode while the main camera is on.
  orignalCullingMode = animator->cullingMode;
  isNeedUpdateAnimatorClipInfo = true;
  return true;
}

bool ActorAnimControl::TryDestroy() {
  if (!isInitialized) return false;
  isInitialized = false;
  // Lets UpdateActorAnimationClip notice that its callback got here.
  ++life_;
  if (ActorAnimControllerSetting* held = setting.Get()) held->DecRef();
  return true;
}

bool ActorAnimControl::IsReleasedOnDisable() const {
  return !isMainRole && WebGLMemory::memoryCapacity != MemoryCapacity::Big;
}

void ActorAnimControl::Reset() {
  ++life_;
  animator = nullptr;
  setting = nullptr;
  isInitialized = false;
  orignalCullingMode = AnimatorCullingMode::AlwaysAnimate;
  isMainRole = isInUI = isAlwaysAnimate = isNeedUpdateAnimatorClipInfo = false;
  preActiveAction = nullptr;
  preActiveClipActiveList.clear();
  onlyPreActiveClipList.clear();
}

ActorAnimControl::RenderingOff ActorAnimControl::Update() {
  if (!isInitialized) return {};
  UpdateAnimatorCullingMode();
  RenderingOff off = UpdateActorAnimationClip();
  // The clip update may have run a callback that called TryDestroy, so the flag is read a second
  // time before more clips are asked for.
  if (!isInitialized) return {};
  // Once, on the first update after each initialisation, whatever the animator plays by then.
  if (isNeedUpdateAnimatorClipInfo) off = UpdateAnimatorClipInfo();
  return off;
}

void ActorAnimControl::UpdateAnimatorCullingMode() {
  Animator* target = animator.Get();
  if (!target) return;
  // Stands when the actor is outside the UI and the main camera is off; isAlwaysAnimate does not
  // count then.
  AnimatorCullingMode wanted = AnimatorCullingMode::CullCompletely;
  if (isInUI) {
    wanted = AnimatorCullingMode::AlwaysAnimate;
  } else if (Cameras::IsMainCameraEnable()) {
    wanted = isAlwaysAnimate ? AnimatorCullingMode::AlwaysAnimate : orignalCullingMode;
  }
  if (target->cullingMode != wanted) target->cullingMode = wanted;
}

ActorAnimControl::RenderingOff ActorAnimControl::UpdateActorAnimationClip() {
  ActorAnimControllerSetting* held = setting.Get();
  if (!held) return {};
  held->TryUpdateCheckClipLoad();
  WalkWaitList(*held, preActiveClipActiveList);
  // Clips that keep the actor hidden come first: the other list is neither checked nor asked for
  // until the hiding list is empty.
  if (preActiveClipActiveList.empty()) WalkWaitList(*held, onlyPreActiveClipList);
  if (preActiveClipActiveList.empty() && onlyPreActiveClipList.empty() && preActiveAction) {
    // Taken out first: the callback may ask again, or end this controller's life.
    const uint32_t life = life_;
    std::exchange(preActiveAction, nullptr)();
    // An empty result tells the shell to leave the render alone, since the answer would belong to
    // a life that is over.
    if (life != life_ || !setting) return {};
  }
  return IsRenderingOff();
}

ActorAnimControl::RenderingOff ActorAnimControl::UpdateAnimatorClipInfo() {
  isNeedUpdateAnimatorClipInfo = false;
  if (Animator* target = animator.Get()) {
    for (int layer = 0; layer < target->LayerCount(); ++layer) ActivateLayerClips(layer, false);
  }
  return IsRenderingOff();
}

void ActorAnimControl::ActivateLayerClips(int layer, bool withNext) {
  ActorAnimControllerSetting* held = setting.Get();
  Animator* target = animator.Get();
  if (!held || !target) return;
  for (const AnimatorClipInfo& info : target->GetCurrentAnimatorClipInfo(layer)) held->TryActiveClip(info.clip.Get());
  // Next clips matter only during a transition, when the state being entered is not yet the
  // current one.
  if (!withNext) return;
  for (const AnimatorClipInfo& info : target->GetNextAnimatorClipInfo(layer)) held->TryActiveClip(info.clip.Get());
}

bool ActorAnimControl::IsRenderingOff() const {
  const ActorAnimControllerSetting* held = setting.Get();
  // With two clips in the hiding list and one arriving, one entry remains and the actor stays
  // hidden. Entries in onlyPreActiveClipList have no say here.
  return (held && !held->IsHaveDefaultClip()) || !preActiveClipActiveList.empty();
}

void ActorAnimControl::OnStateChange(int layer) {
  if (!isInitialized) return;
  const ActorAnimControllerSetting* held = setting.Get();
  if (!held || held->IsAllOVerrided()) return;
  ActivateLayerClips(layer, true);
}

void ActorAnimControl::Clear() {
  preActiveAction = nullptr;
  // Unlike Reset, this keeps the animator, the setting and isInitialized, so updates go on and the
  // setting's count stays held.
  isMainRole = isInUI = isAlwaysAnimate = isNeedUpdateAnimatorClipInfo = false;
  preActiveClipActiveList.clear();
  onlyPreActiveClipList.clear();
  if (ActorAnimControllerSetting* held = setting.Get()) {
    // Raises the pending loads of a setting that a script had lowered; a higher priority is only forgotten.
    held->SetLoadPriority(LoadPriority::ActorAnimationClip);
  }
}

void ActorAnimControl::SetLoadPriority(LoadPriority priority) {
  if (ActorAnimControllerSetting* held = setting.Get()) held->SetLoadPriority(priority);
}

bool ActorAnimControl::IsActiveClipsAllLoaded() const {
  const ActorAnimControllerSetting* held = setting.Get();
  return held && held->IsActiveClipsAllLoaded();
}

ActorAnimControl::RenderingOff ActorAnimControl::PreActiveClip(std::string_view clipNameStr, bool isForceRenderingOff,
                                                               Callback callback) {
  ActorAnimControllerSetting* held = setting.Get();
  if (!held) return {};
  // With every clip already in place there is nothing to wait for: a caller that waits on the callback goes on now.
  if (held->IsAllOVerrided() || !SystemInfos::GetIsAssetBundle()) {
    if (callback) callback();
    return {};
  }
  // The flag picks the list, and a later call adds to what is already waiting there.
  std::vector<Ref<AnimationClip>>& list = isForceRenderingOff ? preActiveClipActiveList : onlyPreActiveClipList;
  for (size_t start = 0;;) {
    // For "a,b" the comma is at 1, so the first name is characters 0 to 1 and start becomes 2; the
    // next search finds no comma, "b" runs to the end and the loop stops.
    const size_t comma = clipNameStr.find(',', start);
    const std::string_view name = clipNameStr.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (AnimationClip* clip = held->GetActiveClipInName(name)) list.push_back(clip);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Replaces a callback that has not run yet, even with an empty one. Clips of the earlier call
  // stay listed, so the new callback waits for them too.
  preActiveAction = std::move(callback);
  // Walked at once, so clips that are already in place can fire the callback within this call.
  return UpdateActorAnimationClip();
}

float ActorAnimControl::GetAnimationClipLength(AnimationClip* clip) const {
  if (!clip) return 0;
  ActorAnimControllerSetting* held = setting.Get();
  if (SystemInfos::GetIsAssetBundle() && held) return held->GetAnimationClipLength(clip);
  return clip->Length();
}

void ActorAnimControllerTable::AddController(Animator* animator, Object* controller) {
  if (!animator || !controller) return;
  controllerDic_.try_emplace(animator, controller);
}

void ActorAnimControllerTable::RemoveController(Animator* animator, Object* controller) {
  if (!animator || !controller) return;
  const auto found = controllerDic_.find(animator);
  // The identity check matters when two controllers share an animator: the second was never filed,
  // and its removal must not unfile the first.
  if (found != controllerDic_.end() && found->second == controller) controllerDic_.erase(found);
}

void ActorAnimControllerTable::OnStateChange(Animator& animator, int layer) {
  const auto found = controllerDic_.find(&animator);
  if (found == controllerDic_.end()) return;
  if (ActorAnimControl* control = resolve_(found->second.Get())) control->OnStateChange(layer);
}

}  // namespace Quorvel
