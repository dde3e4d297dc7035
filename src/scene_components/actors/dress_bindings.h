#pragma once

#include <optional>

#include "pools/skins/change_skin_bones.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The scripts' ChangeSkinBone: a hold on the folding record of either runtime's change-of-skin component.
void BindChangeSkinBone(Engine::ScriptModule& globals);
/// The record of `changeSkin` as the scripts see it; nil without one.
inline std::optional<ChangeSkinBoneHandle> ChangeSkinBoneOf(ISkinChanger& changeSkin) {
  if (!changeSkin.GetSkinBone()) return std::nullopt;
  return ChangeSkinBoneHandle{&changeSkin.SkinChangerObject()};
}

/// The entity actors' attachments and change of skin.
void BindActorDress(Engine::ScriptModule& globals);
/// Their component kinds.
void RegisterActorDressKinds();

}  // namespace Quorvel
