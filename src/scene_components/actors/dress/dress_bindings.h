#pragma once

#include <optional>

#include "platform/script/script_module.h"
#include "pools/skins/change_skin_bones.h"

namespace Quorvel {

/// The scripts' ChangeSkinBone: a hold on the folding record of either runtime's change-of-skin component.
void BindChangeSkinBone(Engine::ScriptModule& globals);
/// The record of `changeSkin` as the scripts see it; nil without one.
inline std::optional<ChangeSkinBoneHandle> ChangeSkinBoneOf(ISkinChanger& changeSkin) {
  if (!changeSkin.GetSkinBone()) return std::nullopt;
  return ChangeSkinBoneHandle{&changeSkin.SkinChangerObject()};
}

/// The script members that both actor attachments have.
template <class Shell>
void BindActorAttachmentCore(ScriptClass<Shell>& c) {
  using A = Shell;
  c.Property("Prof", &A::Prof)
      .Method("GetAttachPoint", &A::GetAttachPoint)
      .Method("GetMount", &A::GetMount)
      .Method("SetMountUpTriggerEnable", &A::SetMountUpTriggerEnable)
      .Method("AddMount", &A::AddMount)
      .Method("AddFightMount", &A::AddFightMount)
      .Method("RemoveMount", &A::RemoveMount);
}

/// The script members of both attached objects.
template <class Shell>
void BindAttachObjectCore(ScriptClass<Shell>& c) {
  using O = Shell;
  c.Method("SetAttached", &O::SetAttached)
      .Method("CleanAttached", &O::CleanAttached)
      .Method("SetTransform", &O::SetTransform)
      .Method("CheckHasProf", &O::CheckHasProf);
}

/// The script members of both change-of-skin components.
template <class Shell>
void BindChangeSkinCore(ScriptClass<Shell>& c) {
  using C = Shell;
  c.Method("TryUseBoneOptimize", &C::TryUseBoneOptimize)
      .Method("IsBoneBeOptimized", [](const C& skin) { return skin.IsBoneBeOptimized(); })
      .Method("GetSkinBoneResId", [](const C& skin, SkinType type) { return skin.GetSkinBoneResId(type); })
      .Method("ChangeBody", &C::ChangeBody)
      .Method("ChangeFace", &C::ChangeFace)
      .Method("ChangeHair", &C::ChangeHair)
      .Method("Change", &C::Change)
      .Function("ClearBoneArray", &C::ClearBoneArray);
}

/// The entity actors' attachments and change of skin.
void BindActorDress(Engine::ScriptModule& globals);
/// Their component kinds.
void RegisterActorDressKinds();

}  // namespace Quorvel
