#include "hosts/host_bindings.h"
#include "hosts/page/page_services.h"
#include "hosts/page/qz_sdk.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

void PushJson(lua_State* L, const JsonElement& element);

void PushJson(lua_State* L, const JsonObject& object) {
  ScriptStack::PushList(L, 0);
  for (const auto& [key, value] : object) {
    PushJson(L, value);
    ScriptStack::SetField(L, key);
  }
}

void PushJson(lua_State* L, const JsonElement& element) {
  if (const auto* flag = element.As<JsonBoolean>()) return PushToScript(L, *flag);
  if (const auto* number = element.As<JsonNumber>()) return PushToScript(L, *number);
  if (const auto* text = element.As<JsonString>()) return PushToScript(L, *text);
  if (const auto* object = element.As<JsonObject>()) return PushJson(L, *object);
  const auto* items = element.As<JsonArray>();
  if (!items) return ScriptStack::PushNil(L);

  ScriptStack::PushList(L, static_cast<int>(items->size()));
  for (int position = 0; const JsonElement& item : *items) {
    PushJson(L, item);
    ScriptStack::SetItem(L, ++position);
  }
}

/// The scripts get the configuration as a table of their own.
int GetSdkConfig(lua_State* L, const ScriptCallable&) {
  const JsonObject* config = ScriptConvert<QZSDKManagerHandler>::Get(L, 1).GetSdkConfig();
  config ? PushJson(L, *config) : ScriptStack::PushNil(L);
  return 1;
}

}  // namespace

void BindHostPage(ScriptModule& globals) {
  using Sdk = QZSDKManagerHandler;
  globals.Module("QZSDK")
      .Class<Sdk>("QZSDKManagerHandler")
      .Singleton()
      .Method("SetQueryData", &Sdk::SetQueryData)
      .Method("PostFunMessage", &Sdk::PostFunMessage)
      .RawFunction("GetSdkConfig", ScriptCallable::Holding(0, 1, &GetSdkConfig))
      .Method("GetSdkConfigJsonStr", &Sdk::GetSdkConfigJsonStr)
      .Method("copyToClipboard", &Sdk::copyToClipboard)
      .Method("OpenWebView", &Sdk::OpenWebView);

  globals.Module("WebGLJSUtility")
      .Function("WebJS_GetDevicePixelRatio", &WebGLJSUtility::WebJS_GetDevicePixelRatio)
      .Function("WebJS_OpenConsole", &WebGLJSUtility::WebJS_OpenConsole);
  globals.Module("IosAuditMgr")
      .Function("Startup", &IosAuditMgr::Startup)
      .Function("SendMsgToAuditUI", &IosAuditMgr::SendMsgToAuditUI)
      .Function("BindMsgCallback", &IosAuditMgr::BindMsgCallback)
      .Function("SwitchToIosAuditUI", &IosAuditMgr::SwitchToIosAuditUI)
      .Function("GetReviewGUIIsTouchOnUI", &IosAuditMgr::GetReviewGUIIsTouchOnUI);
  globals.Module("PCPlatform")
      .Function("ThunderStartGameReport", &PCPlatform::ThunderStartGameReport)
      .Function("ThunderEventReport", &PCPlatform::ThunderEventReport)
      .Function("GetDesktopPath", &PCPlatform::GetDesktopPath);
  globals.Module("WebGLAnalyzeAdapter").Function("IsOpening", &WebGLAnalyzeAdapter::IsOpening);
}

}  // namespace Quorvel
