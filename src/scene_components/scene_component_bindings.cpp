#include "scene_components/scene_component_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/actors/actor_bindings.h"
#include "scene_components/actors/rgui_moveable_object.h"
#include "scene_components/cameras/camera_bindings.h"
#include "scene_components/effects/effect_bindings.h"
#include "scene_components/mirrors/mirror_bindings.h"
#include "scene_components/models/model_bindings.h"

namespace Quorvel {
namespace {

using M = RGUIMoveableObject;

void BindMoveableObject(ScriptModule& m) {
  m.Class<M>("RGUIMoveableObject")
      .Method("Reset", &M::Reset)
      .Method("Release", &M::Release)
      .Method("OnUpdate", &M::OnUpdate)
      .Method("SetRotateCallback", &M::SetRotateCallback)
      .Method("SetMoveCallback", &M::SetMoveCallback)
      .Method("SetEnterWaterCallBack", &M::SetEnterWaterCallBack)
      .Method("SetOffset", &M::SetOffset)
      .Method("GetOffset", &M::GetOffset)
      .Method("GetOffsetY", &M::GetOffsetY)
      .Method(
          "SetPosition",
          [](M& self, float x, float y, float z) {
            self.SetPosition({x, y, z});
          },
          [](M& self, Vector3 position) { self.SetPosition(position); })
      .Method(
          "SetRotation",
          [](M& self, float x, float y, float z) {
            self.SetRotation(Vector3{x, y, z});
          },
          [](M& self, Quaternion rotation) { self.SetRotation(rotation); })
      .Method(
          "RotateTo",
          [](M& self, float x, float y, float z, float speed) {
            self.RotateTo({x, y, z}, speed);
          },
          [](M& self, Vector3 target, float speed) { self.RotateTo(target, speed); })
      .Method("StopRotate", &M::StopRotate)
      .Method(
          "MoveTo",
          [](M& self, float x, float y, float z, float speed) {
            self.MoveTo({x, y, z}, speed);
          },
          [](M& self, Vector3 target, float speed) { self.MoveTo(target, speed); })
      .Method("StopMove", &M::StopMove)
      .Method("Height", &M::Height)
      .Method("FixToGround", &M::FixToGround)
      .Method("SetIsKeepGroundH", &M::SetIsKeepGroundH)
      .Property("IsOnGround", &M::IsOnGround)
      .Property("CheckWater", &M::CheckWater, &M::SetCheckWater)
      .Property("WaterHeight", &M::WaterHeight, &M::SetWaterHeight)
      .Field("ignoreFixGroundHeight", &M::ignoreFixGroundHeight)
      .Field("isWalkFree", &M::isWalkFree)
      .Field("enableQingGong", &M::enableQingGong);
}

}  // namespace

void BindSceneComponents(ScriptModule& globals) {
  BindMoveableObject(globals);
  BindSceneActors(globals);
  BindSceneCameras(globals);
  BindSceneEffects(globals);
  BindSceneModels(globals);
  BindSceneMirrors(globals);
}

}  // namespace Quorvel
