/*
 * Hands report text to the host's load interface under a built or given file name, and formats
 * values for the reports.
 */
#include "profiling/reports/report_upload.h"

#include <fmt/format.h>

#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/download/webgl_load.h"
#include "platform/objects/log.h"
#include "profiling/profiles.h"

namespace Quorvel {

void UploadReport(std::string_view suffix, const std::string& content, std::string_view mimeType,
                  ProfileCallback done) {
  UploadNamedReport(fmt::format("{}_{}", WebGLProfiles::GetTitle(), suffix), content, mimeType, std::move(done));
}

void UploadNamedReport(const std::string& fileName, const std::string& content, std::string_view mimeType,
                       ProfileCallback done) {
  IWebGLLoad* host = WebGLLoadUtility::iWebglLoad;
  // The callback is answered here because the host that would answer it is absent, and a summary
  // generation waits for its upload's answer before it ends.
  if (!host) {
    Log::Error("[WebGLProfiles] UploadFile失败，没有上报接口, {}", fileName);
    if (done) done(false, "no report service");
    return;
  }
  host->UploadFile(fileName, content, std::string(mimeType), std::move(done));
}

std::string OneDecimal(double value) { return fmt::format("{:.1f}", value); }

std::string LocalTimeOfDay() {
  const DateTime now = DateTime::Now();
  // Each part is padded to two digits, so five past nine gives "09:05:00".
  return fmt::format("{:02}:{:02}:{:02}", now.hour, now.minute, now.second);
}

}  // namespace Quorvel
