#pragma once

#include <string>
#include <string_view>

#include "profiling/base_profile.h"

namespace Quorvel {

/// The report files' types.
namespace ReportMime {
inline constexpr std::string_view Text = "application/txt";
inline constexpr std::string_view Csv = "application/csv";
inline constexpr std::string_view Json = "application/json";
}  // namespace ReportMime

/// Uploads one report file, named by the report title, "_" and `suffix`, through the host's load interface.
/// `done` is answered exactly once; with false and the reason when there is no host or no report address.
void UploadReport(std::string_view suffix, const std::string& content, std::string_view mimeType, ProfileCallback done);

/// The same under a name of the caller's, such as a summary file shared by all devices.
void UploadNamedReport(const std::string& fileName, const std::string& content, std::string_view mimeType,
                       ProfileCallback done);

/// The local time of day, as reports write it: "HH:MM:SS".
std::string LocalTimeOfDay();

/// A float as the reports print it with one decimal.
std::string OneDecimal(double value);

}  // namespace Quorvel
