/*
 * Connects the classic dressing components to the rest of the program in two ways.
 * RegisterClassicDressTypes adds them to the stored types and sets the functions that turn stored
 * items into classic components on a node. BindClassicDress exposes them to scripts, partly
 * through binding helpers from the shared dress code and partly by small lambdas that adapt script
 * values, such as callbacks and record handles, to the native calls.
 */
#include "classic/actors/dress_bindings.h"

#include "classic/actors/actor_attachment.h"
#include "classic/actors/actor_render.h"
#include "classic/actors/change_skin.h"
#include "classic/actors/trail_renderer_controller.h"
#include "classic/attachments/game_object_attach.h"
#include "entity/data/classic_node.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/dress/dress_bindings.h"
#include "scene_components/actors/dress/rgui_actor_attachment.h"
#include "scene_components/actors/dress/rgui_change_skin.h"
#include "scene_components/attachments/rgui_game_object_attach.h"

namespace Quorvel {

void RegisterClassicDressTypes() {
  StoredTypes::Add<ActorAttachment, AttachObject, ActorAttachEffect, ChangeSkin, GameObjectAttach, AttachSkin,
                   AttachSkinObject, LookTarget, TrailRendererController>();
  // From here on ChangeSkinBones can reach a ChangeSkin through the ISkinChanger interface, given
  // only its object.
  ChangeSkin::RegisterFinder();
  // The item types hold their converter as a replaceable function. Those set below add the
  // matching component to the node and copy the stored data into it, so an item converted earlier
  // would not get them.
  ActorAttachmentItem::toClassic = [](const ActorAttachmentItem& item, ClassicNode& node) {
    auto& attachment = node.Add<ActorAttachment>();
    attachment.prof = item.prof;
    // All slots exist, empty, before any link is followed, because the callbacks write by index.
    // With two ids, if only the second object is delivered, slot 1 is filled and slot 0 stays
    // null, so a point keeps its place in the list. The callback holds a reference to the
    // component, which therefore has to stay in place until the callback has run.
    attachment.attachPoints.assign(item.attachPointIDs.size(), nullptr);
    for (size_t index = 0; index < item.attachPointIDs.size(); ++index) {
      node.WithLinkedObject(item.attachPointIDs[index], [&attachment, index](SceneObject& object) {
        attachment.attachPoints[index] = &object.GetTransform();
      });
    }
  };
  AttachObjectItem::toClassic = [](const AttachObjectItem& item, ClassicNode& node) {
    // The physique entries go into the follow part of the component, not into the component
    // itself.
    node.Add<AttachObject>().follow.physiqueConfig = item.physiqueConfigItems;
  };
  ChangeSkinItem::toClassic = [](const ChangeSkinItem& item, ClassicNode& node) {
    // These ids are what TryUseBoneOptimize later turns into names; if the list is empty, the
    // actor is not folded.
    node.Add<ChangeSkin>().exposedTransformStrIds = item.exposedTransformStrIds;
  };
  GameObjAttachItem::toClassic = [](const GameObjAttachItem& item, ClassicNode& node) {
    auto& attach = node.Add<GameObjectAttach>();
    // The string ids are carried over as ids; no name is looked up during the conversion.
    attach.bundleNameStrId = item.bundleNameStrId;
    attach.assetNameStrId = item.assetNameStrId;
    attach.delayTime = item.delayTime;
  };
}

namespace {

// Turns a script callback into a native one. An omitted callback becomes a null completion, not a
// wrapper around an empty function, so the receiver can still tell that there is none. The wrapper
// holds its own copy of the script function, because the completion may come after the binding
// call has returned.
GameObjects::Complete ToComplete(const ScriptFunction& complete) {
  if (!complete) return nullptr;
  return [complete](int id, SceneObject* object) { complete(id, object); };
}

void BindAttachments(ScriptModule& globals) {
  using A = ActorAttachment;
  // attachment:AddMount(mount, isPartner, "Seat"): rides the mount, the rider's point 8 on the mount's node "Seat"
  // (or on the mount itself); AddFightMount uses point 5.
  auto attachment = globals.Class<A>("ActorAttachment");
  // The members bound by this helper are added to the class object made above, as with
  // AttachObject below.
  BindActorAttachmentCore(attachment);

  using O = AttachObject;
  auto attached = globals.Class<O>("AttachObject");
  BindAttachObjectCore(attached);

  using E = ActorAttachEffect;
  // In scripts, SetPosition is a property in spite of its name: it is assigned and read like
  // Scale, not called. AttachTransform is handed over as a plain pointer, while the component
  // keeps a Ref to it.
  globals.Class<E>("ActorAttachEffect")
      .Property(
          "EffectAsset", [](const E& e) { return e.effectAsset; },
          [](E& e, const Velmora::AssetID& asset) { e.effectAsset = asset; })
      .Property(
          "AttachTransform", [](const E& e) { return e.attachTransform.Get(); },
          [](E& e, Transform* transform) { e.attachTransform = transform; })
      .Property(
          "SetPosition", [](const E& e) { return e.position; }, [](E& e, Vector3 position) { e.position = position; })
      .Property(
          "Scale", [](const E& e) { return e.scale; }, [](E& e, Vector3 scale) { e.scale = scale; })
      .Method("PlayEffect", &E::PlayEffect)
      .Method("StopEffect", &E::StopEffect);
}

void BindChangeSkin(ScriptModule& globals) {
  using C = ChangeSkin;
  // skin:ChangeBody(partActorRender, resId): the part's mesh and materials on the actor's body, its bones found by
  // name; the same id as now does nothing. TryUseBoneOptimize folds the bones once all three parts are set.
  auto skin = globals.Class<C>("ChangeSkin");
  // ChangeSkin gets its script members from the shared helper; the static functions of
  // ChangeSkinBones are bound one by one below.
  BindChangeSkinCore(skin);

  using B = ChangeSkinBones;
  // ChangeSkinBones.CreateInId(bundleId, assetId, function(id, object) end, priority, body, face, hair): a pooled
  // actor whose bones are folded comes back only for the same three parts.
  // ChangeSkinBones.ChangeSkinAllPartAsync(skin, body, face, hair, bodyId, faceId, hairId): all three in a later frame.
  globals.Class<B>("ChangeSkinBones")
      .Function("OnGameStop", &B::OnGameStop)
      .Function("Upate", &B::Upate)
      .Function("CreateInId",
                [](int bundleNameId, int assetNameId, const ScriptFunction& complete, LoadPriority priority, int body,
                   int face, int hair) {
                  // Whatever the native call returns is passed on to the script, and the callback
                  // goes through ToComplete, so a script may leave it out.
                  return B::CreateInId(bundleNameId, assetNameId, ToComplete(complete), priority, body, face, hair);
                })
      .Function("CreateAndAttachInId",
                [](int bundleNameId, int assetNameId, const ScriptFunction& complete, LoadPriority priority, int body,
                   int face, int hair) {
                  return B::CreateAndAttachInId(bundleNameId, assetNameId, ToComplete(complete), priority, body, face,
                                                hair);
                })
      .Function("ChangeSkinAllPartAsync",
                [](C* skin, ActorRender* body, ActorRender* face, ActorRender* hair, int bodyId, int faceId,
                   int hairId) { B::ChangeSkinAllPartAsync(skin, body, face, hair, bodyId, faceId, hairId); })
      .Function("CancelChangeSkinAllPart", [](C* skin) { B::CancelChangeSkinAllPart(skin); })
      // ChangeSkinBones.AddChangeSkin(record) puts the actor among those folded one a frame; RemoveChangeSkin takes it
      // out. Nil, or a record that has gone, does nothing.
      .Function("AddChangeSkin",
                [](const ChangeSkinBoneHandle* bone) { B::AddChangeSkin(bone ? bone->Get() : nullptr); })
      .Function("RemoveChangeSkin", [](const ChangeSkinBoneHandle* bone) {
        // Null can arise in two places, a missing handle or a handle whose record is gone; both
        // end here, before the native call.
        if (ChangeSkinBone* record = bone ? bone->Get() : nullptr) B::RemoveChangeSkin(record);
      });
}

void BindGameAttachments(ScriptModule& globals) {
  using G = GameObjectAttach;
  // attach:ChangeAsset(bundleNameId, assetNameId, function(id, object) end): shows that template's object at once.
  ScriptModule game = globals.Module("Game");
  // This class and the two below are registered in the "Game" module, not among the globals like
  // those above, so scripts have to look for them there. The two id fields are bound straight to
  // the members, while BundleName and AssetName go through their accessors.
  game.Class<G>("GameObjectAttach")
      .Method("ChangeAsset",
              [](G& attach, int bundleNameId, int assetNameId, const ScriptFunction& complete) {
                attach.ChangeAsset(bundleNameId, assetNameId, ToComplete(complete));
              })
      .Method("OnLoadComplete", &G::OnLoadComplete)
      .Method("SetIsDisableEffect", [](G& attach, bool disable) { attach.SetIsDisableEffect(disable); })
      .Method("IsSceneOptimize", [](const G& attach) { return attach.IsSceneOptimize(); })
      .Field("bundleNameStrId", &G::bundleNameStrId)
      .Field("assetNameStrId", &G::assetNameStrId)
      .Property(
          "hideInWx", [](const G& attach) { return attach.hideInWx; },
          [](G& attach, bool hide) { attach.hideInWx = hide; })
      .Property(
          "BundleName", [](G& attach) { return attach.BundleName(); }, &G::SetBundleName)
      .Property(
          "AssetName", [](G& attach) { return attach.AssetName(); }, &G::SetAssetName);

  using S = AttachSkin;
  game.Class<S>("AttachSkin").Method("AttachMesh", &S::AttachMesh);
  game.Class<AttachSkinObject>("AttachSkinObject").Method("ResetBone", &AttachSkinObject::ResetBone);
}

}  // namespace

// The three binders are local to this unit, so this is their only way in; a further group of
// bindings has to be called from here to reach scripts.
void BindClassicDress(ScriptModule& globals) {
  BindAttachments(globals);
  BindChangeSkin(globals);
  BindGameAttachments(globals);
}

}  // namespace Quorvel
