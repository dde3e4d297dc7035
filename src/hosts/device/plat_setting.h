#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/tables/host_choice.h"
#include "platform/assets/asset.h"

namespace Quorvel {

/// The build setting: which host and channel a build is for, and where its services are. It ships in the package.
class WebGLPlatSetting : public Asset {
  ENGINE_OBJECT(WebGLPlatSetting, Asset);

 public:
  static constexpr std::string_view kResourceName = "WebGLPlatSetting";

  /// The package's setting, or null when it has none.
  static WebGLPlatSetting* Load();
  /// The package's setting, or the defaults when it has none.
  static const WebGLPlatSetting& Current();

  void Describe(Fields& f) override;
  std::string GetInfo() const;

  /// Query addresses, separated by commas. One that contains "?" is the template of an audit query.
  std::string queryUrl = "http://192.168.0.10:6001/init-query.php";
  /// Takes the place of the content address in the query answer.
  std::string overrideUpdateUrl;
  std::string channelId = "dev";
  bool useShowfps = false;
  bool useLoginLog = false;
  WebGLPlatType platType = WebGLPlatType::Editor;
  /// Login, channel id and query address come from the publisher's or the channel's SDK.
  bool needSDK = false;
  bool isDebug = false;
  std::string reportUrl;
  bool useProfile = false;
  bool autoLuaProfile = false;
  bool autoLuaMemProfile = false;
  bool isUseWebGL2 = false;
  bool isUseRGUI = false;

  /// The installed package's version, which the query service may ask to replace.
  std::string appVersion = "1.0.0";
  /// Plain log lines and warnings are written too, not only errors.
  bool isDevelopmentBuild = false;
  /// How the report service and the crash reporter know this game.
  std::string gameId;
  std::string projectCode;
  std::string crashReportAppId;
  /// Unscrambles the answer of the audit query service.
  std::string auditKey;
  /// Channels whose web build keeps running when hidden, and agents for which a mobile page does.
  std::vector<std::string> runInBackgroundChannels;
  std::vector<std::string> runInBackgroundAgents;
  /// Lets plain http name and deliver the scripts from beyond this machine, where anyone on the way can change them.
  bool allowPlainHttp = false;
  /// Lets script packs hold precompiled Lua, which the runtime cannot verify.
  bool allowPrecompiledScripts = false;
};

}  // namespace Quorvel
