#include "hosts/android/channel_bindings.h"

#include "hosts/android/channel_agent.h"
#include "hosts/android/device_tool.h"
#include "platform/script/script_module.h"

namespace Velmora {
namespace {

/// Scripts subscribe with `ChannelAgent.LoginEvent:AddListener(f)`; only the channel raises its events.
template <auto& Event>
auto EventList() {
  return Subscription{&Event};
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
  globals.Module("ChannelAgent")
      .SubscriptionList<>("Event")
      .SubscriptionList<bool>("BoolEvent")
      .SubscriptionList<const std::string&>("TextEvent")
      .StaticProperty("InitializedEvent", &EventList<Events::InitializedEvent>)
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
