/*
 * Sends table text off as a CSV file through UploadReport, adds a placeholder section to the
 * summary, and formats table cells.
 */
#include "profiling/reports/table_report.h"

#include <fmt/format.h>

#include "profiling/reports/report_upload.h"

namespace Quorvel {

void TableReport::Upload(const std::string& text, ProfileCallback done) const {
  UploadReport(fileSuffix, text, ReportMime::Csv, std::move(done));
}

void TableReport::Generate(const std::string& text, std::string& summary, ProfileCallback done) const {
  fmt::format_to(std::back_inserter(summary), "\n{}\n待完善\n", sectionTitle);
  Upload(text, std::move(done));
}

// Divides by 1024, not 1000: 1536 bytes give "1.5".
std::string Kilobytes(int64_t bytes) { return OneDecimal(static_cast<double>(bytes) / 1024.0); }

std::string_view TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace Quorvel
