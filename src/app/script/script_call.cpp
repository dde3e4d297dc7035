/*
 * Connects lower layers to two script functions without those layers knowing the scripts.
 * Initialize looks the functions up and stores plain function pointers in the lower layers, and
 * the static callbacks then forward to the stored script functions.
 */
#include "app/script/script_call.h"

#include "foundation/tables/bridge.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_function.h"
#include "platform/script/script_state.h"
#include "scenes/streaming/scene_engine.h"

namespace Quorvel {
namespace {

ScriptFunction c2LuaGetSceneName;
ScriptFunction c2LuaInvokeFun_Param_Number_Object;

}  // namespace

// Another call replaces both functions, which ties the callbacks to the new state.
void ScriptCall::Initialize(ScriptState& state) {
  c2LuaGetSceneName = state.GetFunction("RsceneEngine_GetSceneName");
  c2LuaInvokeFun_Param_Number_Object = state.GetFunction("ScriptUtil_InvokeFun_Param_Number_Object");
  RSceneEngine::SetGetSceneNameAction(&C2LuaGetSceneName);
  WebGLBridge::C2LuaInvokeFun_Param_Int_Object = &C2LuaInvokeFun_Param_Int_Object;
  WebGLBridge::C2LuaInvokeFun_Param_Int_Go = &C2LuaInvokeFun_Param_Int_Go;
}

std::string ScriptCall::C2LuaGetSceneName(int sceneId) { return c2LuaGetSceneName.Call<std::string>(sceneId); }

void ScriptCall::C2LuaInvokeFun_Param_Int_Object(int funId, int id, Object* asset) {
  c2LuaInvokeFun_Param_Number_Object.Call(funId, id, asset);
}

// The scene object goes on as a plain Object, so both kinds of result reach the same script
// function.
void ScriptCall::C2LuaInvokeFun_Param_Int_Go(int funId, int id, SceneObject* object) {
  C2LuaInvokeFun_Param_Int_Object(funId, id, object);
}

}  // namespace Quorvel
