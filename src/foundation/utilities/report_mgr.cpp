/*
 * Builds the start-up report as one tab-separated line and posts it with no callback. The address,
 * the agent and the versions come from the query answer, which the first lookup that finds one
 * copies into a file-level cache. The other values come from the callbacks in `sources` or are
 * fixed.
 */
#include "foundation/utilities/report_mgr.h"

#include <optional>

#include "foundation/json/json.h"
#include "foundation/utilities/util_engine.h"
#include "platform/io/bytes.h"

namespace Quorvel {
namespace {

constexpr char kStepReportKind[] = "12";
constexpr char kFormatVersion[] = "v2";
constexpr char kUnused[] = "-";

std::optional<JsonObject> queryTab;

const JsonElement* Find(JsonPath path) {
  // Until there is an answer, each lookup asks the source again; after the copy is made, the
  // source is not asked until Reset clears it.
  if (!queryTab && ReportMgr::sources.queryAnswer) {
    if (const JsonObject* answer = ReportMgr::sources.queryAnswer()) queryTab = *answer;
  }
  return queryTab ? queryTab->GetValue(path) : nullptr;
}

std::string TextOf(const JsonElement* element) { return element ? element->ToString() : std::string(); }

std::string Ask(const std::function<std::string()>& source) { return source ? source() : std::string(); }

}  // namespace

void ReportMgr::Step(int32_t stepId) {
  const std::string url = GetReportUrl();
  if (url.empty()) return Log::Error("[ReportMgr] url为空，请补上！！！");

  // A field is known by its place in the line, so a value that is missing must stay as an empty
  // text between two tabs.
  const std::string fields[] = {
      kStepReportKind,
      Ask(sources.projectCode),
      kFormatVersion,
      GetAgentID(),
      kUnused,
      std::to_string(StrToInt32(Ask(sources.channelId))),
      kUnused,
      kUnused,
      kUnused,
      kUnused,
      std::to_string(stepId),
      Ask(sources.deviceSystem),
      Ask(sources.deviceModel),
      GetDeviceID(),
      GetPackageVersion(),
      GetAssetVersion(),
      GetReportPlatName(),
  };
  UtilEngine::RequestPost(url, fmt::to_string(fmt::join(fields, "\t")));
}

std::string ReportMgr::GetReportUrl() {
  const JsonElement* preferred = Find({"param_list", "report_url2"});
  // An element found at report_url2 wins even if its text is empty; report_url is looked up only
  // when the first path finds nothing.
  std::string url = TextOf(preferred ? preferred : Find({"param_list", "report_url"}));
  std::erase(url, '\\');  // The JSON reader keeps escapes, and slashes may come escaped.
  return url;
}

std::string ReportMgr::GetAgentID() { return TextOf(Find({"param_list", "agent_id"})); }

std::string ReportMgr::GetPackageVersion() { return TextOf(Find({"version_info", "package_info", "version"})); }

std::string ReportMgr::GetAssetVersion() { return TextOf(Find({"version_info", "assets_info", "version"})); }

void ReportMgr::Reset() {
  queryTab.reset();
  sources = {};
}

std::string ReportMgr::GetDeviceID() { return Ask(sources.deviceId); }

int32_t ReportMgr::StrToInt32(std::string_view text) {
  // Short text is filled up with zero bytes, so "12" gives 49 + 50 * 256 = 12849, not 12, and
  // empty text gives 0.
  char padded[sizeof(int32_t)] = {};
  text.copy(padded, sizeof(padded));
  return ByteReader(AsBytes({padded, sizeof(padded)})).Int32();
}

}  // namespace Quorvel
