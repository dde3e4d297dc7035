/*
 * Turns the service's text into a JSON object and draws decisions, texts, addresses and versions
 * from it. Check looks for a block before it looks for the update address, so a blocked player
 * gets the reason for the block. The package check compares version numbers and, for a newer one,
 * builds a record for the device. Nothing is kept between calls.
 */
#include "app/startup/query_answer.h"

#include "foundation/text/text_edit.h"
#include "hosts/android/device_tool.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"

namespace Quorvel::QueryAnswer {
namespace {

Failure BlockReason(const JsonObject& answer) {
  // When the answer names both an IP and a device, the IP is reported. With neither, the player
  // gets the general support message alone.
  if (const std::string ip = Text(answer, {"msg", "ip"}); !ip.empty()) {
    return Fail("Trạng thái IP hiện tại bất thường:{}", ip);
  }
  constexpr std::string_view kContactSupport = "Trạng thái thiết bị bất thường, vui lòng liên hệ CSKH để được xử lý.";
  const std::string device = Text(answer, {"msg", "device"});
  return device.empty() ? Fail("{}", kContactSupport) : Fail("{} Mã thiết bị:{}", kContactSupport, device);
}

/// The service numbers packages by their digits alone, so 1.0.9 comes after 1.1.
int PackageNumber(std::string_view version) { return ParseNumber<int>(ReplaceAll(version, ".", "")); }

// For fields the record cannot do without. The exception ends in the catch of CheckPkgVertion,
// while optional fields go through Text and become empty.
const JsonElement& PackageField(const JsonObject& answer, std::string_view key) {
  const JsonElement* field = answer.GetValue({"version_info", "package_info", key});
  if (!field) throw std::invalid_argument(fmt::format("package_info has no \"{}\"", key));
  return *field;
}

/// The texts pass through with their escapes as the service wrote them, so the record is sound JSON.
std::string UpdateApkData(const JsonObject& answer) {
  const auto optional = [&](std::string_view key) { return Text(answer, {"version_info", "package_info", key}); };
  const JsonNumber* size = PackageField(answer, "size").As<JsonNumber>();
  if (!size) throw std::invalid_argument("the size in package_info is not a number");

  JsonObject record;
  record.Add("ApkUrl", PackageField(answer, "url").ToString());
  record.Add("ApkMD5", PackageField(answer, "md5").ToString());
  record.Add("ApkVersion", PackageField(answer, "version").ToString());
  record.Add("ApkName", optional("name"));
  record.Add("ApkDesc", optional("desc"));
  // Goes through an integer, so the record holds a whole number.
  record.Add("ApkSize", static_cast<JsonNumber>(Math::ToInt(*size)));
  record.Add("Msg", optional("msg"));
  record.Add("ClearCache", false);
  return JsonElement(std::move(record)).ToString();
}

}  // namespace

std::optional<JsonObject> Parse(std::string_view content) {
  try {
    JsonElement root = JsonConvert::AnalysisJson(content);
    // Moved out because root ends with this block. Valid JSON of another kind, such as an array,
    // falls through to the empty result.
    if (JsonObject* object = root.As<JsonObject>()) return std::move(*object);
  } catch (const std::exception&) {
    // The player is told the same whatever is wrong with the text.
  }
  return std::nullopt;
}

Result<> Check(const JsonObject& answer, std::string_view content) {
  if (Text(answer, {"ret"}) == "login block") return BlockReason(answer);
  if (!answer.GetValue({"param_list", "update_url"})) return Fail("Lấy URL cập nhật thất bại:{}", content);
  return {};
}

std::string Text(const JsonObject& answer, JsonPath path) {
  const JsonElement* element = answer.GetValue(path);
  // A JSON null reads as empty, just like a missing element, so callers cannot tell the two apart.
  return element && !element->As<JsonNull>() ? element->ToString() : "";
}

std::string Address(const JsonObject& answer, JsonPath path) { return ReplaceAll(Text(answer, path), "\\", ""); }

std::string UpdateUrlFormat(std::string address, bool useDxt, bool isMobileWeb) {
  if (address.empty()) return address;
  if (address.ends_with('/')) address.pop_back();
  if (useDxt) address += "/dxt";
  // Tested after the dxt suffix: "host/Web/" becomes "host/Web/PC" on a PC without dxt, but
  // "host/Web/dxt" with it, which no longer ends in "/Web" and gets no platform folder.
  if (address.ends_with("/Web")) address += isMobileWeb ? "/Mobile" : "/PC";
  return address;
}

bool HasVersion(std::string_view text) {
  const size_t end = text.find('_');
  // "1.2_abc" passes, while "_abc" and "1.2" do not.
  return end != std::string_view::npos && end > 0;
}

// Without a "_" the whole entry comes back, since substr cuts a length of npos at the end:
// "1.2_abc" and "1.2" both give "1.2".
std::string VersionOf(std::string_view entry) { return std::string(entry.substr(0, entry.find('_'))); }

PackageCheck CheckPkgVertion(const JsonObject& answer, std::string_view installedVersion) {
  const JsonElement* isOn = answer.GetValue({"param_list", "switch_list", "update_package"});
  // The switch has to be present and true; otherwise the offer is not even looked at.
  if (!isOn || *isOn != JsonElement(true)) return PackageCheck::UpToDate;
  try {
    if (!answer.GetValue({"version_info", "package_info"})) throw std::invalid_argument("there is no package_info");
    const int installed = PackageNumber(installedVersion);
    const std::string offered = Text(answer, {"version_info", "package_info", "version"});
    // Equal numbers count as up to date. With 1.1 installed (11), an offer of 1.0.9 (109) goes on
    // to the device. An offer without a version ends here and is not logged.
    if (offered.empty() || PackageNumber(offered) <= installed) return PackageCheck::UpToDate;
    return Velmora::DeviceTool::UpdateApk(UpdateApkData(answer)) ? PackageCheck::Updating : PackageCheck::Refused;
  } catch (const std::exception& error) {
    Log::Error("Upgrade APK Error!!!!：{}", error.what());
    return PackageCheck::UpToDate;
  }
}

}  // namespace Quorvel::QueryAnswer
