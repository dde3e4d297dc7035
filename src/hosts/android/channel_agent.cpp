#include "hosts/android/channel_agent.h"

#include <optional>

#include "hosts/android/sdk_scheduler.h"
#include "hosts/seams/android_side.h"

namespace Velmora {
namespace {

using Quorvel::AndroidListener;
using Quorvel::AndroidObject;
using Quorvel::AndroidSide;
using Quorvel::ArgAt;
using Quorvel::HostArgs;
using Quorvel::HostValue;

template <class Event, class... Args>
void RaiseOnMainThread(const Event& event, Args... args) {
  SdkScheduler::PostTask([&event, args...] { event.Invoke(args...); });
}

std::shared_ptr<AndroidListener> MakeChannelListener() {
  using Events = ChannelAgentEvent;
  std::vector<AndroidListener::Method> methods = {
      {"onInitialized", [](HostArgs args) { RaiseOnMainThread(Events::InitializedEvent, ArgAt(args, 0).AsBool()); }},
      {"onLogin", [](HostArgs args) { RaiseOnMainThread(Events::LoginEvent, ArgAt(args, 0).AsString()); }},
      {"onReserve", [](HostArgs args) { RaiseOnMainThread(Events::ReserveEvent, ArgAt(args, 0).AsString()); }},
      {"onLogout", [](HostArgs) { RaiseOnMainThread(Events::LogoutEvent); }},
      {"onExit", [](HostArgs) { RaiseOnMainThread(Events::ExitEvent); }},
      {"onPayCallback",
       [](HostArgs args) { RaiseOnMainThread(Events::PayEvent, ArgAt(args, 0).AsBool(), ArgAt(args, 1).AsString()); }},
  };
  return std::make_shared<AndroidListener>("com.velmora.channel.ChannelListener", std::move(methods));
}

/// Fetches the SDK's object on first use, and registers the listener with it then.
AndroidObject Agent() {
  static AndroidObject agentObject;
  static std::optional<int> sideOfAgent;
  if (sideOfAgent != AndroidSide::Generation()) {
    const HostValue instance = AndroidSide::CallStatic(ChannelAgent::kAndroidClass, "getInstance");
    const auto* object = instance.Get<AndroidObject>();
    if (!object) throw Quorvel::AndroidError("The channel SDK has no instance");
    agentObject = *object;
    sideOfAgent = AndroidSide::Generation();
    AndroidSide::Call(agentObject, "setEventListener", {MakeChannelListener()});
  }
  return agentObject;
}

HostValue Call(std::string_view method, std::initializer_list<HostValue> args = {}) {
  return AndroidSide::Call(Agent(), method, args);
}

}  // namespace

std::string ChannelAgent::GetChannelID() { return Call("getChannelID").AsString(); }
std::string ChannelAgent::GetAgentID() { return Call("getAgentID").AsString(); }
std::string ChannelAgent::GetInitUrl() { return Call("getInitUrl").AsString(); }
std::string ChannelAgent::GetInitData() { return Call("getInitData").AsString(); }

void ChannelAgent::Initialize() { Call("initialize"); }
void ChannelAgent::Login(const ChannelUserInfo& userInfo) { Call("login", {userInfo.GetJson()}); }
void ChannelAgent::Reserve(const std::string& reserveContent) { Call("reserve", {reserveContent}); }
void ChannelAgent::Logout(const ChannelUserInfo& userInfo) { Call("logout", {userInfo.GetJson()}); }

void ChannelAgent::Pay(const ChannelUserInfo& userInfo, const std::string& orderID, const std::string& productID,
                       double amount) {
  Call("pay", {userInfo.GetJson(), orderID, productID, amount});
}

void ChannelAgent::ReportEnterZone(const ChannelUserInfo& userInfo) { Call("reportEnterZone", {userInfo.GetJson()}); }
void ChannelAgent::ReportCreateRole(const ChannelUserInfo& userInfo) { Call("reportCreateRole", {userInfo.GetJson()}); }
void ChannelAgent::ReportLoginRole(const ChannelUserInfo& userInfo) { Call("reportLoginRole", {userInfo.GetJson()}); }
void ChannelAgent::ReportLogoutRole(const ChannelUserInfo& userInfo) { Call("reportLogoutRole", {userInfo.GetJson()}); }
void ChannelAgent::ReportLevelUp(const ChannelUserInfo& userInfo) { Call("reportLevelUp", {userInfo.GetJson()}); }

std::shared_ptr<AndroidListener> DialogManager::DialogListener(std::function<void()> callback) {
  std::vector<AndroidListener::Method> methods = {
      {"onPick", [callback = std::move(callback)](HostArgs) { SdkScheduler::PostTask(callback); }}};
  return std::make_shared<AndroidListener>("com.velmora.android.DialogListener", std::move(methods));
}

}  // namespace Velmora
