#include "scene_components/scene_component_bindings.h"

#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/dress_bindings.h"
#include "scene_components/actors/rgui_actor_anim_controller.h"
#include "scene_components/actors/rgui_actor_render.h"
#include "scene_components/actors/rgui_fight_scene_obj.h"
#include "scene_components/actors/rgui_moveable_object.h"
#include "scene_components/cameras/camera_bindings.h"
#include "scene_components/cameras/cut_scene_kinds.h"
#include "scene_components/cameras/rgui_click_manager.h"
#include "scene_components/effects/effect_bindings.h"
#include "scene_components/mirrors/rgui_text_mesh.h"
#include "scene_components/models/rgui_ui3d_model.h"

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

void BindFightSceneObj(ScriptModule& m) {
  using F = RGUIFightSceneObj;
  m.Class<F>("RGUIFightSceneObj")
      .Method("Reset", &F::Reset)
      .Method("Release", &F::Release)
      .Method("OnUpdate", &F::OnUpdate)
      .Method("SetRotateCallback", &F::SetRotateCallback)
      .Method("SetMoveCallback", &F::SetMoveCallback)
      .Method("SetFixY", &F::SetFixY)
      .Method("SetOffset", &F::SetOffset)
      .Method("GetOffset", &F::GetOffset)
      .Method("GetOffsetY", &F::GetOffsetY)
      .Method("FixToGround", &F::FixToGround)
      .Method(
          "SetPosition",
          [](F& self, float x, float y, float z) {
            self.SetPosition({x, y, z});
          },
          [](F& self, Vector3 position) { self.SetPosition(position); })
      .Method(
          "SetRotation",
          [](F& self, float x, float y, float z) {
            self.SetRotation(Vector3{x, y, z});
          },
          [](F& self, Quaternion rotation) { self.SetRotation(rotation); })
      .Method(
          "RotateTo",
          [](F& self, float x, float y, float z, float speed, bool isImmediately) {
            self.RotateTo({x, y, z}, speed, isImmediately);
          },
          [](F& self, Vector3 target, float speed, bool isImmediately) { self.RotateTo(target, speed, isImmediately); })
      .Method("StopRotate", &F::StopRotate)
      .Method(
          "MoveTo",
          [](F& self, float x, float y, float z, float speed) {
            self.MoveTo({x, y, z}, speed);
          },
          [](F& self, Vector3 target, float speed) { self.MoveTo(target, speed); })
      .Method("StopMove", &F::StopMove);
}

void BindClickManager(ScriptModule& m) {
  m.Class<RGUIClickManager>("RGUIClickManager")
      .Singleton()
      // Gives the function back, so that the same one can be passed to UnlistenClickGround.
      .Method("ListenClickGround",
              [](RGUIClickManager& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().Add(listener, listener.Identity());
                return listener;
              })
      .Method("UnlistenClickGround",
              [](RGUIClickManager& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().RemoveOwner(listener.Identity());
              })
      .Delegates({"ClickGroundDelegate"});
}

void BindUI3DModel(ScriptModule& globals) {
  globals.Class<RGUIUI3DModel>("RGUIUI3DModel")
      .Method("OnAddGameobject", &RGUIUI3DModel::OnAddGameobject)
      .Method("OnRemoveGameObject", &RGUIUI3DModel::OnRemoveGameObject)
      .Method("SetIsSupportClip", &RGUIUI3DModel::SetIsSupportClip);
}

/// `text` (write only): the text that the 3D text shows.
void BindTextMesh(ScriptModule& globals) {
  globals.Class<RGUITextMesh>("RGUITextMesh").WriteOnlyProperty("text", [](RGUITextMesh& self, std::string_view text) {
    self.SetText(text);
  });
}

}  // namespace

void BindSceneComponents(ScriptModule& globals) {
  BindMoveableObject(globals);
  BindFightSceneObj(globals);
  BindActorAnimController(globals);
  BindRGUIActorRender(globals);
  BindClickManager(globals);
  BindSceneEffects(globals);
  BindCutSceneComponents(globals);
  BindUI3DModel(globals);
  BindTextMesh(globals);
  BindActorDress(globals);
  BindSceneCameras(globals);
}

}  // namespace Quorvel
