#include "hosts/page/js_to_engine.h"

#include "foundation/profile_hooks.h"
#include "foundation/tables/host_choice.h"
#include "foundation/text/text_edit.h"
#include "hosts/device/webgl_device.h"
#include "hosts/page/js_gc.h"
#include "hosts/page/web_text_input.h"
#include "hosts/page/web_touch.h"
#include "hosts/seams/host_page.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

constexpr std::pair<std::string_view, void (*)(std::string_view)> kTouchMessages[] = {
    {"OnTouchStart", &WebGLTouch::OnWebTouchStart},
    {"OnTouchMove", &WebGLTouch::OnWebTouchMove},
    {"OnTouchEnd", &WebGLTouch::OnWebTouchEnd},
    {"OnTouchCancel", &WebGLTouch::OnWebTouchCancel},
};

constexpr std::pair<std::string_view, void (ProfileListener::*)(std::string_view)> kProfileMessages[] = {
    {"SetWebGLRenderInfo", &ProfileListener::RecordInfo},
    {"ConsoleErrorLog", &ProfileListener::ConsoleErrorLog},
    {"SetFrameDebugGLCmdNames", &ProfileListener::SetFrameDebugGLCmdNames},
    {"OnCaptureFrameDebugCmdData", &ProfileListener::OnCaptureFrameDebugCmdData},
};

Ref<JsToEngine> instance;

std::optional<int> NumberIn(std::string_view method, std::string_view text) {
  try {
    return ParseNumber<int>(text);
  } catch (const std::invalid_argument& error) {
    Log::Error("[JsToEngine] {}: {}", method, error.what());
    return std::nullopt;
  }
}

}  // namespace

void JsToEngine::Initialize() {
  if (!instance && IsHostWithMessages()) instance = New<SceneObject>(kType.name)->AddComponent<JsToEngine>();
}

bool JsToEngine::IsHostWithMessages() {
  using Host = HostChoice;
  return Host::IsWeb() || Host::IsAlipay() || Host::IsMgc() || Host::IsByteGame() || Host::IsKwai();
}

bool JsToEngine::IsFocusEngine() { return !instance || instance->isFocusEngine; }

void JsToEngine::OnCreate() {
  GetObject().KeepAcrossSceneLoads();
  HostPage::SetReceiver(kType.name, std::bind_front(&JsToEngine::Receive, this));
}

void JsToEngine::OnDestroy() { HostPage::SetReceiver(kType.name, nullptr); }

void JsToEngine::Receive(std::string_view method, std::string_view text) {
  for (const auto& [name, deliver] : kTouchMessages) {
    if (name != method) continue;
    if (WebGLDevice::IsMobileWeb()) deliver(text);
    return;
  }
  for (const auto& [name, record] : kProfileMessages) {
    if (name != method) continue;
    if (auto* profile = ProfileHooks::listener) (profile->*record)(text);
    return;
  }

  if (method == "OnFocusCanvas") {
    const std::optional<int> isFocus = NumberIn(method, text);
    if (!isFocus) return;
    isFocusEngine = *isFocus != 0;
    WebTextInput::RefreshKeyboardCapture(isFocusEngine);
  } else if (method == "OnRecordGLBufferData") {
    WebGLJSGC::OnRecordGLBufferData(NumberIn(method, text).value_or(0));
  } else {
    Log::Error("[JsToEngine] There is no message {}", method);
  }
}

}  // namespace Quorvel
