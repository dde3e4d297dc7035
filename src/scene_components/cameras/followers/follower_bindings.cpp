/*
 * Makes the followers known to three registries: stored types for the classic components,
 * component kinds for the entity ones, and script classes for both. Where a classic and an entity
 * class share members, one template binds them, reaching the state through the public core member
 * that both shells name alike. Script property names therefore stay equal across each such pair.
 * The attach components keep their state behind accessors or in differently named members, so they
 * are bound one by one.
 */
#include "scene_components/cameras/followers/follower_bindings.h"

#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_module.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "scene_components/cameras/followers/rgui_attach_transform.h"
#include "scene_components/cameras/followers/rgui_screen_followers.h"
#include "scene_components/cameras/followers/screen_followers.h"

namespace Quorvel {

void RegisterFollowerTypes() {
  StoredTypes::Add<UIFollowTarget, UIFightSceneFollow, UIFollowDistance, UIFollowDistanceAnimationCurve,
                   UIAttachName>();
}

// Each entry ties a component class, the pool record it reads and its ComType together. The record
// has to be the type that the class asks for in ReadInPool: RGUIUIFollowTarget, for example, reads
// UIFollowTargetItem.
void RegisterFollowerKinds() {
  ComKinds::Add<RGUIUIFollowTarget, UIFollowTargetItem>(ComType::UIFollowTarget);
  ComKinds::Add<RGUIUIFightSceneFollow, UIFightSceneFollowItem>(ComType::UIFightSceneFollow);
  ComKinds::Add<RGUIUIFollowDistance, UIFollowDistanceItem>(ComType::UIFollowDistance);
}

namespace {

// A plain function with exactly four arguments gives the script binding one definite signature;
// the same name is also called with ten arguments below.
Vector3 ScreenPosition(Vector3 position, Camera* camera, Canvas* canvas, RectTransform* rect) {
  return ScreenFollow::CalculateScreenPosition(position, camera, canvas, rect);
}

// The ten-argument form, in which the caller passes the sizes and offsets itself. It reads no
// follower, so scripts can use it without an instance.
Vector3 FightScreenPosition(Vector3 position, Camera* camera, Canvas* canvas, RectTransform* rect, float w, float h,
                            float x, float y, float viewW, float viewH) {
  return ScreenFollow::CalculateScreenPosition(position, camera, canvas, rect, w, h, x, y, viewW, viewH);
}

/// The members that the two fight-scene followers share.
template <class Shell>
void BindFightScene(ScriptClass<Shell>& c) {
  // Canvas is written through SetCanvas, because the core keeps the canvas's rectangle beside it
  // and a plain assignment would leave that rectangle as it was. Target and Camera have nothing
  // derived from them here and are assigned directly.
  c.Function("CalculateScreenPosition", &FightScreenPosition)
      .Property(
          "Target", [](const Shell& s) { return s.follow.target.Get(); },
          [](Shell& s, Transform* t) { s.follow.target = t; })
      .Property(
          "Camera", [](const Shell& s) { return s.follow.gameCamera.Get(); },
          [](Shell& s, Camera* camera) { s.follow.gameCamera = camera; })
      .Property(
          "Canvas", [](const Shell& s) { return s.follow.canvas.Get(); },
          [](Shell& s, Canvas* canvas) { s.follow.SetCanvas(canvas); })
      .Method("SetIsFixVisible", [](Shell& s, bool isFix) { s.follow.isFixVis = isFix; })
      .Method("SetOffValue", [](Shell& s, Vector3 off) { s.follow.offValue = off; })
      .Method("SetSceneSize",
              [](Shell& s, float w, float h) {
                // Width and height are stored as a pair, and this call does not itself sync the
                // position.
                s.follow.sceneWidth = w;
                s.follow.sceneHight = h;
              })
      .Method("SetDesignScreen",
              [](Shell& s, float w, float h) {
                s.follow.designScreenW = w;
                s.follow.designScreenH = h;
              })
      .Method("FlushCurPos", [](Shell& s) { s.follow.FlushCurPos(); });
}

// Works for any shell with a public `follow` that has target, gameCamera and canvas. Unlike the
// fight-scene binding, it assigns the canvas straight to its field. The getters give null when a
// reference is empty.
template <class Shell>
void BindFollowTarget(ScriptClass<Shell>& c) {
  c.Property(
       "Target", [](const Shell& s) { return s.follow.target.Get(); },
       [](Shell& s, Transform* t) { s.follow.target = t; })
      .Property(
          "Camera", [](const Shell& s) { return s.follow.gameCamera.Get(); },
          [](Shell& s, Camera* camera) { s.follow.gameCamera = camera; })
      .Property(
          "Canvas", [](const Shell& s) { return s.follow.canvas.Get(); },
          [](Shell& s, Canvas* canvas) { s.follow.canvas = canvas; });
}

// Both setters go through the core, not to its fields, so that the core can react to a change. The
// minimum distance and the fade time are not exposed to scripts; they come from the component's
// stored data.
template <class Shell>
void BindFollowDistance(ScriptClass<Shell>& c) {
  c.Property(
       "MaxDistance", [](const Shell& s) { return s.distance.maxDistance; },
       [](Shell& s, float value) { s.distance.SetMaxDistance(value); })
      .Property(
          "TargetTransform", [](const Shell& s) { return s.distance.targetTransform.Get(); },
          [](Shell& s, Transform* value) { s.distance.SetTargetTransform(value); });
}

// RGUIAttachTransform answers to both `Target` and `target`. The two write through the same
// SetTarget, but only the capitalised name can be read, along with the offset and rotation.
void BindAttachTransforms(ScriptModule& globals) {
  globals.Class<RGUIAttachTransform>("RGUIAttachTransform")
      .Property("Target", &RGUIAttachTransform::Target, &RGUIAttachTransform::SetTarget)
      .Property("Offset", &RGUIAttachTransform::Offset, &RGUIAttachTransform::SetOffset)
      .Property("Rotation", &RGUIAttachTransform::Rotation, &RGUIAttachTransform::SetRotation)
      .WriteOnlyProperty("target", &RGUIAttachTransform::SetTarget);
  // Write-only, since this class offers setters but no getters for its private plate.
  globals.Class<RGUIUIAttachName>("RGUIUIAttachName")
      .WriteOnlyProperty("target", &RGUIUIAttachName::SetTarget)
      .WriteOnlyProperty("parent", &RGUIUIAttachName::SetParent);
  // The plain-object form, which only the classic runtime adds.
  globals.Class<AttachTransform>("AttachTransform")
      .Property("target", &AttachTransform::Target, &AttachTransform::SetTarget);
}

}  // namespace

void BindFollowers(ScriptModule& globals) {
  // Each class handle is kept in a named variable because the templates take it by non-const
  // reference, which a temporary cannot bind to. The shell type is then deduced from the handle.
  auto followTarget = globals.Class<UIFollowTarget>("UIFollowTarget");
  BindFollowTarget(followTarget);
  // Added outside the template, so the classic class has this function and RGUIUIFollowTarget does
  // not. The fight-scene template gives its version to both classes.
  followTarget.Function("CalculateScreenPosition", &ScreenPosition);
  auto entityFollowTarget = globals.Class<RGUIUIFollowTarget>("RGUIUIFollowTarget");
  BindFollowTarget(entityFollowTarget);
  auto fight = globals.Class<UIFightSceneFollow>("UIFightSceneFollow");
  BindFightScene(fight);
  auto entityFight = globals.Class<RGUIUIFightSceneFollow>("RGUIUIFightSceneFollow");
  BindFightScene(entityFight);
  // Only the entity form has a Release, so it cannot be part of the shared template.
  entityFight.Method("Release", &RGUIUIFightSceneFollow::Release);
  auto distance = globals.Class<UIFollowDistance>("UIFollowDistance");
  BindFollowDistance(distance);
  auto entityDistance = globals.Class<RGUIUIFollowDistance>("RGUIUIFollowDistance");
  BindFollowDistance(entityDistance);
  // Here both members can be read and written, as the classic plate's core is public.
  globals.Class<UIAttachName>("UIAttachName")
      .Property(
          "target", [](const UIAttachName& s) { return s.plate.target.Get(); },
          [](UIAttachName& s, Transform* t) { s.plate.target = t; })
      .Property(
          "parent", [](const UIAttachName& s) { return s.plate.parent.Get(); },
          [](UIAttachName& s, Transform* t) { s.plate.parent = t; });
  BindAttachTransforms(globals);
}

}  // namespace Quorvel
