#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/json/json.h"
#include "platform/io/result.h"
#include "platform/objects/object.h"

// What the client makes of the query service's answer.
namespace Quorvel::QueryAnswer {

/// Nothing when the text is no JSON object.
std::optional<JsonObject> Parse(std::string_view content);
/// Fails, with the reason for the player, when the answer blocks this player or names no content address.
Result<> Check(const JsonObject& answer, std::string_view content);

/// The text at `path`, or the empty text.
std::string Text(const JsonObject& answer, JsonPath path);
/// The same without the backslashes by which the service escapes its slashes.
std::string Address(const JsonObject& answer, JsonPath path);

/// The content address under which this kind of build finds its files.
std::string UpdateUrlFormat(std::string address, bool useDxt, bool isMobileWeb);

/// Whether a version list, or one entry of it, has a version before a "_".
bool HasVersion(std::string_view text);
std::string VersionOf(std::string_view entry);

enum class PackageCheck { Refused = -1, UpToDate = 0, Updating = 1 };
/// Hands a newer package, if the answer offers one, to the device. A malformed offer is logged and ignored.
PackageCheck CheckPkgVertion(const JsonObject& answer, std::string_view installedVersion);

}  // namespace Quorvel::QueryAnswer
