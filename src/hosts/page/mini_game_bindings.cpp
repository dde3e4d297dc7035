#include "hosts/host_bindings.h"
#include "hosts/page/mini_game_services.h"
#include "hosts/seams/host_callbacks.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

using KeyEvent = Listeners<const std::string&> WXKeyboardInput::*;

template <KeyEvent kEvent>
void AddListener(WXKeyboardInput& keys, const ScriptFunction& listener) {
  if (listener) (keys.*kEvent).Add(listener, listener.Identity());
}

template <KeyEvent kEvent>
void RemoveListener(WXKeyboardInput& keys, const ScriptFunction& listener) {
  if (listener) (keys.*kEvent).RemoveOwner(listener.Identity());
}

template <class... Params>
HostCallback Untyped(const std::function<void(Params...)>& callback) {
  return *ToHost(callback).template Get<HostCallback>();
}

/// `LoadDetails` are what the host tells of a load besides its success.
template <class Ads, class... LoadDetails>
ScriptClass<Ads> BindRewardedVideo(ScriptModule& globals, std::string_view name) {
  using Callback = RewardedVideo::Callback;
  return globals.Class<Ads>(name)
      .Singleton()
      .Method("AdLoadSucc", [](Ads& ads) { return ads.AdLoadSucc(); })
      .Method("CreateAd", [](Ads& ads, const std::string& adUId, std::function<void(bool, LoadDetails...)> onLoad,
                             const Callback& onEnd) { ads.CreateAd(adUId, Untyped(onLoad), onEnd); })
      .Method("LoadAd", [](Ads& ads) { ads.LoadAd(); })
      .Method("ShowAd", [](Ads& ads, const Callback& onShown) { ads.ShowAd(onShown); });
}

}  // namespace

void BindMiniGameServices(ScriptModule& globals) {
  globals.Class<WXKeyboardInput>("WXKeyboardInput")
      .Singleton()
      .Method("AddOnKeyDownListener", &AddListener<&WXKeyboardInput::OnKeyDownAction>)
      .Method("RemoveOnKeyDownListener", &RemoveListener<&WXKeyboardInput::OnKeyDownAction>)
      .Method("AddOnKeyUpListener", &AddListener<&WXKeyboardInput::OnKeyUpAction>)
      .Method("RemoveOnKeyUpListener", &RemoveListener<&WXKeyboardInput::OnKeyUpAction>);

  BindRewardedVideo<WXRewardedVideo>(globals, "WXRewardedVideo")
      .Method("LoadAd",
              [](WXRewardedVideo& ads, const RewardedVideo::Callback& onLoad) { ads.LoadAd(Untyped(onLoad)); });
  BindRewardedVideo<ByteGameRewardedVideo, int, std::string>(globals, "ByteGameRewardedVideo");
  BindRewardedVideo<QGRewardedVideo, std::string, std::string>(globals, "QGRewardedVideo");

  globals.Module("WXGameClub")
      .Function("CreateGameClubBtn", &WXGameClub::CreateGameClubBtn)
      .Function("DestroyGameClubeBtn", &WXGameClub::DestroyGameClubeBtn)
      .Function("DestroyAllGameClubBtn", &WXGameClub::DestroyAllGameClubBtn)
      .Function("SetGameClubeBtnStyleAttr", &WXGameClub::SetGameClubeBtnStyleAttr)
      .Function("GetWeiXinGameClubDataAsync", &WXGameClub::GetWeiXinGameClubDataAsync)
      .Function("OpenGameClubDataAuthorize", &WXGameClub::OpenGameClubDataAuthorize);
}

}  // namespace Quorvel
