#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quorvel {

class JsonObject;

/// Tells the report service how far the start-up has come: one line for each step, posted once and never retried.
class ReportMgr {
 public:
  /// What the higher layers know. The start-up root fills it in; whatever it leaves out is reported as empty.
  struct Sources {
    /// Null until the query service has answered.
    std::function<const JsonObject*()> queryAnswer;
    std::function<std::string()> projectCode;
    std::function<std::string()> channelId;
    std::function<std::string()> deviceSystem;
    std::function<std::string()> deviceModel;
    std::function<std::string()> deviceId;
  };

  static inline Sources sources;

  /// Without a report address, logs an error instead.
  static void Step(int32_t stepId);

  // From the first query answer of the process, which a restart does not replace. Empty while there is none.
  static std::string GetReportUrl();
  static std::string GetAgentID();
  static std::string GetPackageVersion();
  static std::string GetAssetVersion();
  /// Forgets that answer and the sources, as the end of the process would.
  static void Reset();

  static std::string GetReportPlatName() { return "android_app"; }
  static std::string GetDeviceID();
  /// The text's first four bytes as a little-endian number.
  static int32_t StrToInt32(std::string_view text);
};

}  // namespace Quorvel
