/*
 * Makes WebGLGameEngineEvent reachable from scripts under the same names as in C++. The variables
 * are bound by address, so they are the very statics that the engine reads. They reach the flags
 * alone; the services are told only through the functions.
 */
#include "app/app_bindings.h"
#include "app/engine_event.h"
#include "platform/script/script_module.h"

namespace Quorvel {

void BindEngineEvent(ScriptModule& globals) {
  using Event = WebGLGameEngineEvent;
  // The enum names carry no values, so their order has to follow the enumerators. The two
  // OnRequireGameLua functions are empty: scripts may call them without effect.
  globals.Module("WebGLGameEngineEvent")
      .Enum<LoginStepAction>("LoginStepAction", {"None", "LoginStep_OpenLoginView", "LoginStep_StartGame",
                                                 "LoginStep_CloseLoginView", "LoginStep_EnterGameScene"})
      .Variable("roleLevel", &Event::roleLevel)
      .Variable("roleProf", &Event::roleProf)
      .Variable("roleSex", &Event::roleSex)
      .Variable("isInFullScreenView", &Event::isInFullScreenView)
      .Variable("loginStepAction", &Event::loginStepAction)
      .Function("OnExcute", &Event::OnExcute)
      .Function("OnSetNowRole", &Event::OnSetNowRole)
      .Function("OnReqRoleLogin", &Event::OnReqRoleLogin)
      .Function("OnRoleInfoAck", &Event::OnRoleInfoAck)
      .Function("OnRoleLevelUp", &Event::OnRoleLevelUp)
      .Function("OnOpenLoadingSceneView", &Event::OnOpenLoadingSceneView)
      .Function("OnCloseLoadingSceneView", &Event::OnCloseLoadingSceneView)
      .Function("SetIsInFullScreenView", &Event::SetIsInFullScreenView)
      .Function("OnOtherEvent", &Event::OnOtherEvent)
      .Function("LogStep", &Event::LogStep)
      .Function("OnRequireGameLuaBegin", [] {})
      .Function("OnRequireGameLuaEnd", [] {})
      .Function("OnGameStop", &Event::OnGameStop);
}

}  // namespace Quorvel
