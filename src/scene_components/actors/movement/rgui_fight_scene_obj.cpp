/*
 * Lends an entity's transform to the motion state in `motion_`, which holds the targets, flags and
 * callbacks. The setters look the transform up on each call and move nothing while the entity has
 * no object. Walks and gradual turns are started here and carried on by OnUpdate, which the runner
 * list calls while the node is enabled.
 */
#include "scene_components/actors/movement/rgui_fight_scene_obj.h"

#include "entity/nodes/rgui_runners.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

Transform* RGUIFightSceneObj::Own() const { return GetGameObject() ? &GetGameObject()->GetTransform() : nullptr; }

void RGUIFightSceneObj::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUIFightSceneObj::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUIFightSceneObj::SetOffset(Vector3 offset) {
  motion_.offset = offset;
  if (Transform* t = Own()) t->SetPosition(motion_.FixToGround(t->Position()));
}

void RGUIFightSceneObj::SetPosition(Vector3 position) {
  if (Transform* t = Own()) t->SetPosition(motion_.Placed(position));
}

void RGUIFightSceneObj::SetRotation(Quaternion rotation) {
  if (Transform* t = Own()) t->SetRotation(rotation);
}

void RGUIFightSceneObj::RotateTo(Vector3 target, float speed, bool isImmediately) {
  Transform* t = Own();
  Quaternion look;
  // With no object or no direction to face, the callback is not told and a turn already under way
  // goes on.
  if (!t || !motion_.TurnTarget(t->Position(), target, look)) return;
  if (!isImmediately) {
    motion_.rotateTarget = look;
    motion_.rotateSpeed = speed;
    motion_.rotating = true;
    return;
  }
  t->SetRotation(look);
  // Cleared before the callback runs, so a turn that the callback starts stays in force.
  motion_.rotating = false;
  FightSceneMotion::Tell(motion_.rotateCallback, 1);
}

void RGUIFightSceneObj::StopRotate() {
  motion_.rotating = false;
  FightSceneMotion::Tell(motion_.rotateCallback, 0);
}

void RGUIFightSceneObj::MoveTo(Vector3 target, float speed) {
  if (Transform* t = Own()) motion_.MoveTo(t->Position(), target, speed);
}

void RGUIFightSceneObj::StopMove() {
  motion_.moving = false;
  FightSceneMotion::Tell(motion_.moveCallback, 0);
}

void RGUIFightSceneObj::OnUpdate() {
  Transform* t = Own();
  if (!t || (!motion_.moving && !motion_.rotating)) return;
  // These let the check passed to Step notice that a callback has taken away the component, its
  // object or its node. The turn's share of the way is frame time times speed: a rotateSpeed of 5
  // over 0.02 seconds gives 0.1.
  const Ref<RGUIFightSceneObj> self = this;
  const Ref<SceneObject> go = GetGameObject();
  const RGUINode* before = node;
  // One fixed step a frame, whatever the frame time: the scripts' timing of moves relies on it. A callback that
  // destroys or hides the entity ends the step (a destroyed entity is first made inactive, then freed later).
  motion_.Step(*t, Engine::Time::kFixedDeltaTime, Engine::Time::UnscaledDeltaTime() * motion_.rotateSpeed,
               [&] { return self && go && node == before && go->ActiveInHierarchy(); });
}

}  // namespace Quorvel
