#include "hosts/android/device_tool.h"

#include "foundation/text/text_edit.h"
#include "hosts/seams/android_side.h"

namespace Velmora {
namespace {

using Quorvel::HostValue;
using Quorvel::ParseNumber;

HostValue Call(std::string_view method, std::initializer_list<HostValue> args = {}) {
  return Quorvel::AndroidSide::CallStatic(DeviceTool::kAndroidClass, method, args);
}

}  // namespace

std::string DeviceTool::GetDeviceID() { return Call("getDeviceID").AsString(); }
bool DeviceTool::GetNetworkAccessibility() { return Call("getNetworkAccessibility").AsBool(); }
bool DeviceTool::IsEmulator() { return Call("isEmulator").AsBool(); }
void DeviceTool::Quit() { Call("finish"); }
float DeviceTool::GetScreenBrightness() { return static_cast<float>(Call("getScreenBrightness").AsDouble()); }
void DeviceTool::SetScreenBrightness(float brightness) { Call("setScreenBrightness", {brightness}); }
bool DeviceTool::UpdateApk(const std::string& data) { return Call("UpdateApk", {data}).AsBool(); }

void DeviceTool::OpenWebView(const std::string& url, int type, const std::string& title) {
  Call("openWeb", {url, type, title});
}

void DeviceTool::GetScreenSafeAreaFix(Rect& area, int& resolutionWidth, int& resolutionHeight) {
  enum Part { kX, kY, kWidth, kHeight, kResolutionWidth, kResolutionHeight, kPartCount };
  area = {};
  resolutionWidth = resolutionHeight = 0;
  const std::vector<std::string> parts = Quorvel::Split(Call("getNotchScreenInfo").AsString(), '_');
  if (parts.size() < kPartCount) return;

  area = {ParseNumber<float>(parts[kX]), ParseNumber<float>(parts[kY]), ParseNumber<float>(parts[kWidth]),
          ParseNumber<float>(parts[kHeight])};
  resolutionWidth = ParseNumber<int>(parts[kResolutionWidth]);
  resolutionHeight = ParseNumber<int>(parts[kResolutionHeight]);
}

}  // namespace Velmora
