#include "hosts/page/mini_game_services.h"

#include "foundation/tables/host_choice.h"
#include "hosts/seams/host_callbacks.h"
#include "hosts/seams/host_page.h"

namespace Quorvel {
namespace {

bool IsRunningIn(WebGLPlatType host) { return HostChoice::platType == host && HostPage::IsPresent(); }

HostCallback Raising(const Listeners<const std::string&>& event) {
  return [&event](HostArgs args) { event.Invoke(ArgAt(args, 0).AsString()); };
}

}  // namespace

WXKeyboardInput* WXKeyboardInput::Instance() {
  static WXKeyboardInput instance;
  if (!IsRunningIn(WebGLPlatType::Weixin)) return nullptr;
  if (instance.OnKeyDownAction.Empty() && instance.OnKeyUpAction.Empty()) {
    HostPage::Call("SetKeyCallbacks", {Raising(instance.OnKeyDownAction), Raising(instance.OnKeyUpAction)});
  }
  return &instance;
}

void RewardedVideo::CreateAd(const std::string& adUId, HostCallback adLoadCalback, const Callback& adPlayEndCallback) {
  loadAdSucc = false;
  HostPage::Call("CreateAd", {adUId, NotingSuccess(std::move(adLoadCalback)), ToHost(adPlayEndCallback)});
}

void RewardedVideo::LoadAd(HostCallback loadCallback) {
  HostPage::Call("LoadAd", {NotingSuccess(std::move(loadCallback))});
}

void RewardedVideo::ShowAd(const Callback& showCallback) { HostPage::Call("ShowAd", {ToHost(showCallback)}); }

HostCallback RewardedVideo::NotingSuccess(HostCallback loadCallback) {
  return [this, loadCallback = std::move(loadCallback)](HostArgs args) {
    loadAdSucc = ArgAt(args, 0).AsBool();
    if (loadCallback) loadCallback(args);
  };
}

WXRewardedVideo* WXRewardedVideo::Instance() {
  static WXRewardedVideo instance;
  return IsRunningIn(WebGLPlatType::Weixin) ? &instance : nullptr;
}

ByteGameRewardedVideo* ByteGameRewardedVideo::Instance() {
  static ByteGameRewardedVideo instance;
  return IsRunningIn(WebGLPlatType::ByteGame) ? &instance : nullptr;
}

QGRewardedVideo* QGRewardedVideo::Instance() {
  static QGRewardedVideo instance;
  return &instance;
}

int WXGameClub::CreateGameClubBtn(int left, int top, int width, int height, bool isImg,
                                  const std::string& imageUrlOrTxt, const std::string& openLink) {
  return HostPage::Call("CreateGameClubBtn", {left, top, width, height, isImg, imageUrlOrTxt, openLink}).AsInt();
}

void WXGameClub::DestroyGameClubeBtn(int btnId) { HostPage::Call("DestroyGameClubeBtn", {btnId}); }
void WXGameClub::DestroyAllGameClubBtn() { HostPage::Call("DestroyAllGameClubBtn"); }

void WXGameClub::SetGameClubeBtnStyleAttr(int btnId, int left, int top, int width, int height) {
  HostPage::Call("SetGameClubeBtnStyleAttr", {btnId, left, top, width, height});
}

void WXGameClub::GetWeiXinGameClubDataAsync(const DataCallback& callback) {
  HostPage::Call("GetWeiXinGameClubDataAsync", {ToHost(callback)});
}

void WXGameClub::OpenGameClubDataAuthorize() { HostPage::Call("OpenGameClubDataAuthorize"); }

}  // namespace Quorvel
