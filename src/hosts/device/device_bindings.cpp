/*
 * Exposes the channel, device and file cache functions of the client to scripts as global tables.
 * Functions that the client implements are bound by name and address, while plain host services
 * come from lists and share one generic caller that converts arguments and result. Services in
 * which the client takes part have their own wrappers: these hand the host a callback that looks
 * up the script's function when the event arrives. One entry point fills the tables, and several
 * sources add to the same device table.
 */
#include "hosts/device/device_bindings.h"

#include "hosts/device/host_file_cache.h"
#include "hosts/device/host_services.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/seams/host_page.h"
#include "hosts/seams/host_value_script.h"
#include "platform/assets/archive/archive.h"
#include "platform/objects/log.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

void BindChannelAgent(ScriptModule agent) {
  using Agent = WebGLChannelAgent;
  // The quoted names are what scripts call, so renaming a C++ function leaves scripts alone, but
  // changing a string breaks them.
  agent
      .Function("SaveFallbackUrl",
                [](const std::optional<std::vector<std::string>>& urls) {
                  // No list and an empty list are different calls: the first passes a null
                  // pointer, the second a pointer to an array of no elements.
                  if (!urls) return Agent::SaveFallbackUrl(nullptr);
                  // The array is a local, so the pointer passed on is good only until the call
                  // returns.
                  const JsonArray array(urls->begin(), urls->end());
                  Agent::SaveFallbackUrl(&array);
                })
      .Function("IsWeixin", &Agent::IsWeixin)
      .Function("IsQQ", &Agent::IsQQ)
      .Function("IsHwQuick", &Agent::IsHwQuick)
      .Function("IsOPPO", &Agent::IsOPPO)
      .Function("IsVIVO", &Agent::IsVIVO)
      .Function("IsXIAOMI", &Agent::IsXIAOMI)
      .Function("IsHonor", &Agent::IsHonor)
      .Function("IsMgc", &Agent::IsMgc)
      .Function("IsAlipay", &Agent::IsAlipay)
      .Function("IsByteGame", &Agent::IsByteGame)
      .Function("IsJD", &Agent::IsJD)
      .Function("IsBiliGame", &Agent::IsBiliGame)
      .Function("IsKwai", &Agent::IsKwai)
      .Function("Is4399", &Agent::Is4399)
      .Function("IsWeb", &Agent::IsWeb)
      .Function("IsApp", &Agent::IsApp)
      .Function("IsWindows", &Agent::IsWindows)
      .Function("NeedSDK", &Agent::NeedSDK)
      .Function("GetPlatType", &Agent::GetPlatType)
      .Function("GetAuditQueryUrl", &Agent::GetAuditQueryUrl)
      .Function("GetQueryUrls", &Agent::GetQueryUrls)
      .Function("GetChannelID", &Agent::GetChannelID)
      .Function("GetUseBackType", &Agent::GetUseBackType)
      .Function("SetTargetFramerate", &Agent::SetTargetFramerate)
      .Function("GetDevicePixelRatio", &Agent::GetDevicePixelRatio)
      .Function("GetDefaultPixelRatio", &Agent::GetDefaultPixelRatio)
      .Function("SetDevicePixelRatio", &Agent::SetDevicePixelRatio)
      .Function("SetDiskCacheMode", &Agent::SetDiskCacheMode)
      .Function("GetUserDataPath", &Agent::GetUserDataPath)
      .Function("Login", &Agent::Login)
      .Function("Logout", &Agent::Logout)
      .Function("IsOpenProfile", &Agent::IsOpenProfile)
      .Variable("LoginEvent", &Agent::LoginEvent)
      .Variable("LoginEvent2", &Agent::LoginEvent2)
      .Variable("LogoutEvent", &Agent::LogoutEvent)
      .Variable("FromJSCallbackEvent", &Agent::FromJSCallbackEvent);
}

// Two classes stand behind this one table: the queries come from the device class, and the
// functions on cached files from the file cache. Scripts see no difference.
void BindDeviceQueries(ScriptModule& device) {
  device.Variable("platform", &WebGLDevice::platform)
      .Function("Initialize", &WebGLDevice::Initialize)
      .Function("IsInitialized", &WebGLDevice::IsInitialized)
      .Function("CalcMemoryCapacity", &WebGLDevice::CalcMemoryCapacity)
      .Function("IsLowMem", &WebGLDevice::IsLowMem)
      .Function("IsWeb", &WebGLDevice::IsWeb)
      .Function("IsMobileWeb", &WebGLDevice::IsMobileWeb)
      .Function("IsPCWeb", &WebGLDevice::IsPCWeb)
      .Function("IsIosWeb", &WebGLDevice::IsIosWeb)
      .Function("IsAndroidWeb", &WebGLDevice::IsAndroidWeb)
      .Function("IsIosWx", &WebGLDevice::IsIosWx)
      .Function("IsAndroidWx", &WebGLDevice::IsAndroidWx)
      .Function("IsHarmonyWx", &WebGLDevice::IsHarmonyWx)
      .Function("IsWindowsWx", &WebGLDevice::IsWindowsWx)
      .Function("IsAndroidByteGame", &WebGLDevice::IsAndroidByteGame)
      .Function("IsIosByteGame", &WebGLDevice::IsIosByteGame)
      .Function("IsAndroidMgc", &WebGLDevice::IsAndroidMgc)
      .Function("IsIosMgc", &WebGLDevice::IsIosMgc)
      .Function("IsIosAlipay", &WebGLDevice::IsIosAlipay)
      .Function("IsAndroidAlipay", &WebGLDevice::IsAndroidAlipay)
      .Function("IsPCAlipay", &WebGLDevice::IsPCAlipay)
      .Function("IsAndroidJD", &WebGLDevice::IsAndroidJD)
      .Function("IsIosJD", &WebGLDevice::IsIosJD)
      .Function("IsAndroidBiliGame", &WebGLDevice::IsAndroidBiliGame)
      .Function("IsIosBiliGame", &WebGLDevice::IsIosBiliGame)
      .Function("IsAndroidKwai", &WebGLDevice::IsAndroidKwai)
      .Function("IsIosKwai", &WebGLDevice::IsIosKwai)
      .Function("IsIos4399", &WebGLDevice::IsIos4399)
      .Function("IsAndroid4399", &WebGLDevice::IsAndroid4399)
      .Function("IsCloudTest", &WebGLDevice::IsCloudTest)
      .Function("GetDeviceModel", &WebGLDevice::GetDeviceModel)
      .Function("GetDeviceSystem", &WebGLDevice::GetDeviceSystem)
      .Function("IsExistFileInWxCache", &HostFileCache::IsExistFileInWxCache)
      .Function("IsExistABInWxCache", &HostFileCache::IsExistABInWxCache)
      .Function("TryLoadABInWxCache", &HostFileCache::TryLoadABInWxCache)
      .Function("WriteTextInWxCache", &HostFileCache::WriteTextInWxCache)
      .Function("DelFile", &HostFileCache::DelFile)
      .Function("TryLoadBytesInWxCache", &HostFileCache::TryLoadBytesInWxCache)
      .Function("TryLoadLzmaDecompressInWxCache", &HostFileCache::TryLoadLzmaDecompressInWxCache)
      .Function("WriteDecompressLzmaBytesInWxCache", &HostFileCache::WriteDecompressLzmaBytesInWxCache);
}

int CallService(lua_State* L, const ScriptCallable& callable) {
  std::vector<HostValue> args;
  // Script stack indexes start at 1 and the vector's at 0: with three arguments, indexes 1 to 3
  // become elements 0 to 2. The vector is as long as the argument list, so a service has to cope
  // with fewer arguments than it knows.
  for (int index = 1; index <= ScriptStack::Top(L); ++index) args.push_back(ScriptConvert<HostValue>::Get(L, index));
  // The type asked for here must be exactly the one stored when the service was bound, a pointer
  // to a constant service.
  PushToScript(L, callable.TargetAs<const HostService*>()->Call(args));
  // Tells the script engine that one value was pushed; it is one even when the host has nothing to
  // say, as the converted result is pushed in every case.
  return 1;
}

void BindServices(ScriptModule& module, std::span<const HostService> services) {
  // The loop variable must stay a reference. Its address is stored in the script function and used
  // at each later call, so it has to be that of the list's own element, and the list has to
  // outlive the script functions. A copy would be gone after its turn of the loop.
  for (const HostService& service : services) {
    module.RawFunction(service.name, ScriptCallable::Holding(&service, 0, &CallService));
  }
}

/// The host is handed a call through the slot, so that a function that is replaced or cleared later hears no more.
void SetFocusFunction(HostCallback& slot, std::string_view hostFunction, const HostValue& function) {
  // A value that is not a function empties the slot. The host is still called below, and the
  // callback it gets does nothing until the slot is filled again.
  slot = function.Get<HostCallback>() ? *function.Get<HostCallback>() : nullptr;
  // The slot is captured by reference and read when the host calls, perhaps long after this
  // function has returned. It must therefore be a variable that lives as long as the host may
  // call, as the static members passed here do.
  const HostCallback callSlot = [&slot](HostArgs args) {
    // The copy keeps the function alive while it runs, since it may replace or clear the slot from
    // within.
    if (const HostCallback current = slot) current(args);
  };
  HostPage::Call(hostFunction, {callSlot});
}

void RaiseByteGameOnShow(HostArgs args) {
  // An argument that is absent or not a list of strings becomes an empty list, so the script's
  // function is called in either case and need not tell the two apart.
  const auto* options = ArgAt(args, 0).Get<std::vector<std::string>>();
  // Copied before the call for the same reason as the focus functions: the handler may assign a
  // new one to the variable while it runs.
  if (const auto callback = WebGLDevice::FromByteGameOnShow) callback(options ? *options : std::vector<std::string>());
}

void RaiseByteGameShowWithDict(HostArgs) {
  if (const auto callback = WebGLDevice::FromByteGameShowWithDict) callback();
}

std::string GetQueryOptionsStrSync() {
  std::string options = HostPage::Call("GetQueryOptionsStrSync").AsString();
  Log::Error("LaunchOptionsGame GetLaunchOptionsSync: {}", options);
  return options;
}

void KwaiSaibarAvaliable(const std::function<void(bool)>& callback) {
  // Without a callback the host is not even asked. With one, the answer is delivered before this
  // function returns, so a script must not count on a later frame.
  if (callback) callback(HostPage::Call("KwaiSaibarAvaliable").AsBool());
}

/// The services in which the client has a part of its own.
void BindHostEvents(ScriptModule& device) {
  using Device = WebGLDevice;
  // The two handlers are variables for scripts to assign, and registering is a separate call.
  // Since the handler is read at each event, it may be set or changed after registering. Clearing
  // a focus function empties its slot without a call to the host, whose callback then finds
  // nothing to run.
  device.Variable("FromByteGameShowWithDict", &Device::FromByteGameShowWithDict)
      .Variable("FromByteGameOnShow", &Device::FromByteGameOnShow)
      .Function("ByteGameRegisterOnShow",
                [] { HostPage::Call("ByteGameRegisterOnShow", {HostCallback(RaiseByteGameOnShow)}); })
      .Function("ByteGameRegisterShowWithDict",
                [] { HostPage::Call("ByteGameRegisterShowWithDict", {HostCallback(RaiseByteGameShowWithDict)}); })
      .Function("SetLuaFocusFunction",
                [](const HostValue& f) { SetFocusFunction(Device::luaFocus, "SetLuaFocusFunction", f); })
      .Function("SetByteLuaFocusFunction",
                [](const HostValue& f) { SetFocusFunction(Device::byteLuaFocus, "SetByteLuaFocusFunction", f); })
      .Function("SetKwaiLuaFocusFunction",
                [](const HostValue& f) { SetFocusFunction(Device::kwaiLuaFocus, "SetKwaiLuaFocusFunction", f); })
      .Function("ClearKwaiLuaFocusFunction", [] { Device::kwaiLuaFocus = nullptr; })
      .Function("GetQueryOptionsStrSync", &GetQueryOptionsStrSync)
      .Function("KwaiSaibarAvaliable", &KwaiSaibarAvaliable);
}

}  // namespace

void BindDevice(ScriptModule& globals) {
  BindChannelAgent(globals.Module("WebGLChannelAgent"));

  ScriptModule device = globals.Module("WebGLDevice");
  // This call and the two after it add to one table, so a service in the list should not share its
  // name with a function bound directly.
  BindDeviceQueries(device);
  BindServices(device, DeviceServices());
  BindHostEvents(device);

  ScriptModule alipay = globals.Module("AlipayDevice");
  // The version comparison is the client's own code; the other entries of this table come from the
  // service list and go to the host through the generic caller.
  alipay.Function("CompareVersion", &AlipayDevice::CompareVersion);
  BindServices(alipay, AlipayServices());
}

}  // namespace Quorvel
