#include "hosts/android/channel_bindings.h"

#include "hosts/android/channel_agent.h"
#include "hosts/android/device_tool.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Velmora {
namespace {

/// What the scripts hold of one of the channel's events: `ChannelAgent.LoginEvent:AddListener(f)` subscribes and
/// `RemoveListener(f)` unsubscribes. Only the channel raises them.
template <class... Args>
struct ChannelEvent {
  Listeners<Args...>* list = nullptr;
};

template <class... Args>
ChannelEvent<Args...> EventOf(Listeners<Args...>& list) {
  return {&list};
}

template <auto& Event>
auto EventList() {
  return EventOf(Event);
}

template <class... Args>
void BindChannelEvent(ScriptModule& module, std::string_view name) {
  using E = ChannelEvent<Args...>;
  module.Class<E>(name)
      .Method("AddListener",
              [](E& event, const ScriptFunction& f) {
                if (f) event.list->Add(f, f.Identity());
              })
      .Method("RemoveListener", [](E& event, const ScriptFunction& f) {
        if (f) event.list->RemoveOwner(f.Identity());
      });
}

void BindUserInfo(ScriptModule& globals) {
  using Info = ChannelUserInfo;
  globals.Class<Info>("ChannelUserInfo")
      .Constructor([] { return Info(); })
      .Field("ZoneID", &Info::ZoneID)
      .Field("ZoneName", &Info::ZoneName)
      .Field("RoleID", &Info::RoleID)
      .Field("RoleName", &Info::RoleName)
      .Field("RoleLevel", &Info::RoleLevel)
      .Field("Currency", &Info::Currency)
      .Field("Diamond", &Info::Diamond)
      .Field("VIP", &Info::VIP)
      .Field("GuildName", &Info::GuildName)
      .Field("UserID", &Info::UserID)
      .Field("CreateTime", &Info::CreateTime)
      .Field("ProductName", &Info::ProductName)
      .Field("ProductDesc", &Info::ProductDesc)
      .Field("Ratio", &Info::Ratio)
      .Field("RoleCapability", &Info::RoleCapability);
}

}  // namespace

void BindChannelAgent(ScriptModule& globals) {
  using Events = ChannelAgentEvent;
  BindUserInfo(globals);
  ScriptModule agent = globals.Module("ChannelAgent");
  BindChannelEvent<>(agent, "Event");
  BindChannelEvent<bool>(agent, "BoolEvent");
  BindChannelEvent<const std::string&>(agent, "TextEvent");
  agent.StaticProperty("InitializedEvent", &EventList<Events::InitializedEvent>)
      .StaticProperty("LoginEvent", &EventList<Events::LoginEvent>)
      .StaticProperty("ReserveEvent", &EventList<Events::ReserveEvent>)
      .StaticProperty("LogoutEvent", &EventList<Events::LogoutEvent>)
      .StaticProperty("ExitEvent", &EventList<Events::ExitEvent>)
      .Function("GetChannelID", &ChannelAgent::GetChannelID)
      .Function("GetAgentID", &ChannelAgent::GetAgentID)
      .Function("GetInitUrl", &ChannelAgent::GetInitUrl)
      .Function("GetInitData", &ChannelAgent::GetInitData)
      .Function("Initialize", &ChannelAgent::Initialize)
      .Function("Login", &ChannelAgent::Login)
      .Function("Reserve", &ChannelAgent::Reserve)
      .Function("Logout", &ChannelAgent::Logout)
      .Function("Pay", &ChannelAgent::Pay)
      .Function("ReportEnterZone", &ChannelAgent::ReportEnterZone)
      .Function("ReportCreateRole", &ChannelAgent::ReportCreateRole)
      .Function("ReportLoginRole", &ChannelAgent::ReportLoginRole)
      .Function("ReportLogoutRole", &ChannelAgent::ReportLogoutRole)
      .Function("ReportLevelUp", &ChannelAgent::ReportLevelUp);
}

void BindDeviceTool(ScriptModule& globals) {
  globals.Module("DeviceTool")
      .Function("GetDeviceID", &DeviceTool::GetDeviceID)
      .Function("GetNetworkAccessibility", &DeviceTool::GetNetworkAccessibility)
      .Function("Quit", &DeviceTool::Quit)
      .Function("SetScreenBrightness", &DeviceTool::SetScreenBrightness)
      .Function("GetScreenBrightness", &DeviceTool::GetScreenBrightness)
      .Function("IsEmulator", &DeviceTool::IsEmulator)
      .Function("UpdateApk", &DeviceTool::UpdateApk)
      .Function("OpenWebView", &DeviceTool::OpenWebView);
}

}  // namespace Velmora
