#include "hosts/page/page_services.h"

#include "foundation/tables/host_choice.h"
#include "hosts/device/shared_content_url.h"
#include "hosts/device/webgl_device.h"
#include "hosts/seams/host_callbacks.h"
#include "hosts/seams/host_page.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

IosAuditMgr::Callback receiveMsgCallback;

}  // namespace

int WebGLJSUtility::WebJS_GetPlatformNameId() { return HostPage::Call("WebJS_GetPlatformNameId").AsInt(); }

std::string WebGLJSUtility::GetPlatformName() {
  const HostValue name = HostPage::Call("GetPlatformName");
  return name.IsNone() ? std::string(WebGLDevice::PlatformName::pcWeb) : name.AsString();
}

void WebGLJSUtility::WebJS_SetDevicePixelRatio(float scale) { HostPage::Call("WebJS_SetDevicePixelRatio", {scale}); }

float WebGLJSUtility::WebJS_GetDevicePixelRatio() {
  return static_cast<float>(HostPage::Call("WebJS_GetDevicePixelRatio").AsDouble());
}

void WebGLJSUtility::WebJS_OpenConsole() {
  HostPage::Call("WebJS_OpenConsole", {SharedContentUrl() + "/vconsole.min.js"});
}

void WebGLJSUtility::WebJS_StartAutoTriggerGC() { HostPage::Call("WebJS_StartAutoTriggerGC"); }
void WebGLJSUtility::WebJS_GC(int value) { HostPage::Call("WebJS_GC", {value}); }
void WebGLJSUtility::WebJS_OpenProfileGLRenderInfo() { HostPage::Call("WebJS_OpenProfileGLRenderInfo"); }
void WebGLJSUtility::WebJS_StopProfileGLRenderInfo() { HostPage::Call("WebJS_StopProfileGLRenderInfo"); }
void WebGLJSUtility::WebJS_StartProfileFrameDebug() { HostPage::Call("WebJS_StartProfileFrameDebug"); }
void WebGLJSUtility::WebJS_StopProfileFrameDebug() { HostPage::Call("WebJS_StopProfileFrameDebug"); }
void WebGLJSUtility::WebJS_AddProfileFrameTag(int tag) { HostPage::Call("WebJS_AddProfileFrameTag", {tag}); }

void IosAuditMgr::Startup() {
  HostPage::Call("StartupAuditUI", {HostCallback([](HostArgs args) { CallWithHostArgs(receiveMsgCallback, args); })});
}

void IosAuditMgr::SendMsgToAuditUI(const std::string& json) { HostPage::Call("SendMsgToAuditUI", {json}); }
void IosAuditMgr::BindMsgCallback(Callback callback) { receiveMsgCallback = std::move(callback); }
bool IosAuditMgr::GetReviewGUIIsTouchOnUI() { return HostPage::Call("GetReviewGUIIsTouchOnUI").AsBool(); }

void IosAuditMgr::SwitchToIosAuditUI() {
  const SceneObject* object = SceneObject::Find("GameRoot/UICamera");
  if (Camera* camera = object ? object->GetComponent<Camera>() : nullptr) camera->cullingMask = 0;
}

void MiGameHelper::HideCustomLoading() {
  if (HostChoice::IsXIAOMI()) HostPage::Call("HideCustomLoading");
}

void PCPlatform::ThunderStartGameReport() { HostPage::Call("ThunderStartGameReport"); }

void PCPlatform::ThunderEventReport(int reportActionType, const std::string& param) {
  HostPage::Call("ThunderEventReport", {reportActionType, param});
}

std::string PCPlatform::GetDesktopPath() { return HostPage::Call("GetDesktopPath").AsString(); }

bool WebGLAnalyzeAdapter::IsOpening() { return HostPage::Call("IsAnalyzeOpening").AsBool(); }

}  // namespace Quorvel
