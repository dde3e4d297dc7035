#include "scene_components/actors/dress/dress_bindings.h"

#include "entity/data/com_kinds.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/dress/rgui_actor_attachment.h"
#include "scene_components/actors/dress/rgui_change_skin.h"
#include "scene_components/actors/render/rgui_actor_render.h"

namespace Quorvel {

void RegisterActorDressKinds() {
  ComKinds::Add<RGUIActorAttachment, ActorAttachmentItem>(ComType::ActorAttachment);
  ComKinds::Add<RGUIAttachObject, AttachObjectItem>(ComType::AttachObject);
  ComKinds::Add<RGUIChangeSkin, ChangeSkinItem>(ComType::ChangeSkin);
  RGUIChangeSkin::RegisterFinder();
}

void BindActorDress(ScriptModule& globals) {
  using A = RGUIActorAttachment;
  // attachment:GetAttachPoint(i): the transform of attach point i, or the actor's own outside the list.
  // attachment:AddMount(mount, isPartner, "Seat"): rides the mount, the rider's point 8 on the mount's node "Seat"
  // (or on the mount itself); AddFightMount uses point 5 and stands the actor on the seat. RemoveMount gets off.
  auto attachment = globals.Class<A>("RGUIActorAttachment");
  BindActorAttachmentCore(attachment);

  using O = RGUIAttachObject;
  // object:SetAttached(transform), then object:SetTransform(prof): follows the transform at the placement of that
  // profession, scaled with it.
  auto attached = globals.Class<O>("RGUIAttachObject");
  BindAttachObjectCore(attached);

  using C = RGUIChangeSkin;
  // skin:ChangeBody(partActorRender, resId): the part's mesh and materials on the character's body; the same id as
  // now does nothing. ChangeFace and ChangeHair alike. TryUseBoneOptimize folds the bones once all three are set.
  globals.Enum<SkinType>("SkinType", {"Body", "Face", "Hair"});
  auto skin = globals.Class<C>("RGUIChangeSkin");
  BindChangeSkinCore(skin);
  skin.Property("skinBone", [](C& self) { return ChangeSkinBoneOf(self); });
  BindChangeSkinBone(globals);
}

void BindChangeSkinBone(ScriptModule& globals) {
  // skin.skinBone: the record that folds the actor's bones, for ChangeSkinBones.AddChangeSkin and RemoveChangeSkin.
  globals.Class<ChangeSkinBoneHandle>("ChangeSkinBone");
}

}  // namespace Quorvel
