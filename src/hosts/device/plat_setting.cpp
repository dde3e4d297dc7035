/*
 * Finds the build setting among the package's resources, with built-in defaults to fall back on.
 * It also names the setting's fields for the asset system and sums up the main ones in a line for
 * the log.
 */
#include "hosts/device/plat_setting.h"

#include <fmt/format.h>

#include "platform/assets/fields/fields.h"
#include "platform/assets/resources.h"

namespace Quorvel {

WebGLPlatSetting* WebGLPlatSetting::Load() { return Resources::Load<WebGLPlatSetting>(kResourceName); }

// Looks for the shipped setting on each call, so it wins even after the defaults were once handed
// out. The defaults are created on first need and held by the static reference, which keeps the
// returned object alive.
const WebGLPlatSetting& WebGLPlatSetting::Current() {
  if (const WebGLPlatSetting* shipped = Load()) return *shipped;
  static Ref<WebGLPlatSetting> defaults;
  if (!defaults) defaults = New<WebGLPlatSetting>();
  return *defaults;
}

// A new member must be added here as well, or whatever works through Describe does not see it.
void WebGLPlatSetting::Describe(Fields& f) {
  f.Field("queryUrl", queryUrl);
  f.Field("overrideUpdateUrl", overrideUpdateUrl);
  f.Field("channelId", channelId);
  f.Field("useShowfps", useShowfps);
  f.Field("useLoginLog", useLoginLog);
  f.VisitEnum("platType", NumberField::Of(platType), kPlatTypeNames);
  f.Field("needSDK", needSDK);
  f.Field("isDebug", isDebug);
  f.Field("reportUrl", reportUrl);
  f.Field("useProfile", useProfile);
  f.Field("autoLuaProfile", autoLuaProfile);
  f.Field("autoLuaMemProfile", autoLuaMemProfile);
  f.Field("isUseWebGL2", isUseWebGL2);
  f.Field("isUseRGUI", isUseRGUI);
  f.Field("appVersion", appVersion);
  f.Field("isDevelopmentBuild", isDevelopmentBuild);
  f.Field("gameId", gameId);
  f.Field("projectCode", projectCode);
  f.Field("crashReportAppId", crashReportAppId);
  f.Field("auditKey", auditKey);
  f.Field("runInBackgroundChannels", runInBackgroundChannels);
  f.Field("runInBackgroundAgents", runInBackgroundAgents);
  f.Field("allowPlainHttp", allowPlainHttp);
  f.Field("allowPrecompiledScripts", allowPrecompiledScripts);
}

std::string WebGLPlatSetting::GetInfo() const {
  // The formatter would write a bool as "true" or "false" in lower case.
  const auto word = [](bool value) { return value ? "True" : "False"; };
  return fmt::format("querUrl={}, channelId={}, platType={}, needSdk = {}, isWebGL2 = {}", queryUrl, channelId,
                     ToString(platType), word(needSDK), word(isUseWebGL2));
}

}  // namespace Quorvel
