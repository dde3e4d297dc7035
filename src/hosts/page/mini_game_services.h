#pragma once

#include <functional>
#include <string>

#include "hosts/seams/host_value.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// The keys of the Weixin host's keyboard, by name.
class WXKeyboardInput {
 public:
  /// Null unless that host is there.
  static WXKeyboardInput* Instance();

  Listeners<const std::string&> OnKeyDownAction, OnKeyUpAction;
};

/// A host's rewarded adverts. When the host does not answer, no callback comes.
class RewardedVideo {
 public:
  using Callback = std::function<void(bool)>;

  bool AdLoadSucc() const { return loadAdSucc; }
  /// The load callback's first argument tells of success; what follows it differs by host.
  void CreateAd(const std::string& adUId, HostCallback adLoadCalback, const Callback& adPlayEndCallback);
  void LoadAd(HostCallback loadCallback = nullptr);
  void ShowAd(const Callback& showCallback);

 private:
  HostCallback NotingSuccess(HostCallback loadCallback);

  bool loadAdSucc = false;
};

struct WXRewardedVideo : RewardedVideo {
  /// Null unless that host is there.
  static WXRewardedVideo* Instance();
};

struct ByteGameRewardedVideo : RewardedVideo {
  /// Null unless that host is there.
  static ByteGameRewardedVideo* Instance();
};

struct QGRewardedVideo : RewardedVideo {
  static QGRewardedVideo* Instance();
};

/// The Weixin host's game club, and the buttons that it draws over the game to open it.
class WXGameClub {
 public:
  using DataCallback = std::function<void(bool, const std::string&, const std::string&)>;

  /// The button's id; 0 without a host.
  static int CreateGameClubBtn(int left, int top, int width, int height, bool isImg, const std::string& imageUrlOrTxt,
                               const std::string& openLink);
  static void DestroyGameClubeBtn(int btnId);
  static void DestroyAllGameClubBtn();
  static void SetGameClubeBtnStyleAttr(int btnId, int left, int top, int width, int height);
  static void GetWeiXinGameClubDataAsync(const DataCallback& callback);
  static void OpenGameClubDataAuthorize();
};

}  // namespace Quorvel
