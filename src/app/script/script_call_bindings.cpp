/*
 * Registers the ScriptCall module, through which scripts reach native settings, names, texts,
 * nodes and debugging aids. BindScriptCall lists the functions, and the small adapters before it
 * serve the calls that need more than forwarding, such as resolving a pooled string id, choosing
 * between a plain object and a node, or doing nothing when the target is not found.
 */
#include "app/app_bindings.h"
#include "app/script/script_call.h"
#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "entity/nodes/rgui_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/log/logs.h"
#include "foundation/tables/object_names.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_module.h"
#include "platform/script/script_state.h"
#include "pools/scene/material_property_blocks.h"
#include "pools/scene/renderer_visibles.h"
#include "profiling/devtools/show_fps.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

// Takes the state from the calling Lua stack, so the callbacks are bound to whichever state made
// the call.
int Initialize(lua_State* L, const ScriptCallable&) {
  ScriptCall::Initialize(ScriptState::Of(L));
  return 0;
}

// Scripts pass the id of a pooled string instead of the text, and the id is resolved here.
void SetGoName(SceneObject& object, int stringId) {
  ObjectNames::Instance().SetObjectName(object, StringPool::IdToLuaString(stringId));
}

template <class AnyText>
void SetTextStr(AnyText& text, int stringId) {
  // One body serves both text classes; the binding registers it as two overloads, one for RGUIText
  // and one for Text.
  text.SetText(StringPool::IdToLuaString(stringId));
}

// With the runtime off this is a bare object with a RectTransform; with it on, the object belongs
// to a newly made node.
SceneObject* CreateRectTransformGo(std::string_view name) {
  if (!RGUIEngine::IsOpen()) return New<SceneObject>(name, RectTransform::kType);
  return RGUIGameObjects::CreateRectTransformNode(name, nullptr, true)->GetGameObject();
}

// An object without a node is left alone, as there is nothing to carry the mark.
void MarkLogicRootTransform(SceneObject* object, bool isRoot) {
  if (RGUINode* node = RGUINodeTree::GetNodeInGo(object)) {
    isRoot ? node->MarkLogicRootTransform() : node->UnmarkLogicRootTransform();
  }
}

// The download and the load side get the same id from one call, which keeps them in step.
void SetSetalDownloadSettingId(int settingId) {
  WebGLStealDownload::SetUseSttingId(settingId);
  WebGLStealLoad::SetUseSttingId(settingId);
}

// Does nothing unless the window's text object is found and has a Text.
void ShowWindowsDebugInfo(std::string_view info) {
  const SceneObject* object = SceneObject::Find("GameRoot/UILayer/WindowUser/Root/Text");
  Text* text = object ? object->GetComponent<Text>() : nullptr;
  if (!text) return;
  CanvasUpdateRegistry::SetForceUpdateFlagInRGUI(true, ForceUpdateFlag::WindowUser);
  text->SetText(info);
}

/// Kind 0 is all of them.
void SetRendererVisibleInPowerTesting(int kind, bool isVisible) {
  using enum Renderers::RendererTag;
  Log::Error("[ScriptCall] SetRendererVisibleInPowerTesting: {}, {}", kind, isVisible);  // Marks the spot in the log.
  // Kind 2 with isVisible false forces rendering off for Actor alone, kind 0 does so for all three
  // tags, and kind 4 matches no tag and changes nothing.
  for (const auto& [tagKind, tag] : {std::pair{1, Scene}, {2, Actor}, {3, Effect}}) {
    if (kind == 0 || kind == tagKind) Renderers::SetForceRenderingOffInPowerTesting(tag, !isVisible);
  }
}

/// Switches the statistics over the game on or off, through the object that shows them.
void ShowFps(bool isShow) {
  // Without the showing object in the scene, the switch stays as it was.
  SceneObject* control = SceneObject::Find(ShowFPS::kPath);
  if (control && control->GetComponent<ShowFPS>()) ShowFPS::SetSwich(isShow);
}

}  // namespace

void BindScriptCall(ScriptModule& globals) {
  // IsStealLoadCollecting answers false whatever the state of loading, and
  // OpenShaderPrecisionOptimize ignores its argument, so a script may call either without effect.
  globals.Module("ScriptCall")
      .RawFunction("Initialize", {&Initialize})
      .Function("C2LuaGetSceneName", &ScriptCall::C2LuaGetSceneName)
      .Function("C2LuaInvokeFun_Param_Int_Object", &ScriptCall::C2LuaInvokeFun_Param_Int_Object)
      .Function("C2LuaInvokeFun_Param_Int_Go", &ScriptCall::C2LuaInvokeFun_Param_Int_Go)
      .Function("SetLoadUpdateLoopInHighPriority", [](int count) { ScriptCall::updateLoopInHighPriority = count; })
      .Function("SetIsUseLuaLogLimit", &WebGLLogs::SetIsUseLuaLogLimit)
      .Function("SetIsUseSharedPropertyBlock",
                [](bool value) { MaterialPropertyBlocks::isUseSharedProperytBlock = value; })
      .Function("SetSetalDownloadSettingId", &SetSetalDownloadSettingId)
      .Function("IsStealLoadCollecting", [] { return false; })
      .Function("OpenShaderPrecisionOptimize", [](std::string_view /*shaderNames*/) {})
      .Function("GetFrameCount", &SRPTime::GetFrameCount)
      .Function("SetGoName", &SetGoName)
      .Function("SetTextStr", &SetTextStr<RGUIText>, &SetTextStr<Text>)
      .Function("CreateRectTransformGo", &CreateRectTransformGo)
      .Function("MarkLogicRootTransform", &MarkLogicRootTransform)
      .Function("SetIsOffLoigcInLogicRoot", &RGUINodeTree::SetIsOffLoigcInLogicRoot)
      .Function("SetRendererVisibleInPowerTesting", &SetRendererVisibleInPowerTesting)
      .Function("SetIsOpenDebug", &RGUIEngine::SetIsOpenDebug)
      .Function("ShowWindowsDebugInfo", &ShowWindowsDebugInfo)
      .Function("ShowFps", &ShowFps);
}

}  // namespace Quorvel
