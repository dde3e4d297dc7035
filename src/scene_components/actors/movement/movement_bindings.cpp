/*
 * Publishes two actor classes to the scripts. Each binder opens a script class, hands it to a
 * shared template for the common members, then chains on the ones that template leaves out. Where
 * one script name takes two argument forms, a pair of lambdas leads both to the same method of the
 * shell.
 */
#include "scene_components/actors/movement/movement_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/actors/movement/fight_scene_motion_bindings.h"
#include "scene_components/actors/movement/ground_mover_bindings.h"
#include "scene_components/actors/movement/rgui_fight_scene_obj.h"
#include "scene_components/actors/movement/rgui_moveable_object.h"

namespace Quorvel {
namespace {

void BindMoveableObject(ScriptModule& globals) {
  using M = RGUIMoveableObject;
  auto c = globals.Class<M>("RGUIMoveableObject");
  BindGroundMover(c);
  // Scripts can reach Release and OnUpdate too, so either may run outside the node tree's own
  // calls.
  c.Method("Release", &M::Release)
      .Method("OnUpdate", &M::OnUpdate)
      .Method("SetOffset", &M::SetOffset)
      .Method(
          "RotateTo",
          [](M& self, float x, float y, float z, float speed) {
            // The braces build the Vector3 that the second form receives ready-made.
            self.RotateTo({x, y, z}, speed);
          },
          [](M& self, Vector3 target, float speed) { self.RotateTo(target, speed); })
      .Method(
          "MoveTo",
          [](M& self, float x, float y, float z, float speed) {
            self.MoveTo({x, y, z}, speed);
          },
          [](M& self, Vector3 target, float speed) { self.MoveTo(target, speed); })
      .Method("FixToGround", &M::FixToGround);
}

void BindFightSceneObj(ScriptModule& globals) {
  using F = RGUIFightSceneObj;
  auto c = globals.Class<F>("RGUIFightSceneObj");
  BindFightSceneMotion(c);
  c.Method("Release", &F::Release)
      .Method("OnUpdate", &F::OnUpdate)
      .Method("SetOffset", &F::SetOffset)
      .Method("FixToGround", &F::FixToGround);
}

}  // namespace

void BindMovement(ScriptModule& globals) {
  BindMoveableObject(globals);
  BindFightSceneObj(globals);
}

}  // namespace Quorvel
