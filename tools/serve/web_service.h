#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/serve/http_message.h"

namespace Quorvel::Serve {

/// Answers the HTTP requests: "/query", the files under "/cdn/" and the reports sent to "/report" or "/profile/report".
/// A report uploaded as a file is kept under `reportFolder` by its file name, and files there are served under
/// "/json/", as the report service publishes its summaries.
struct WebService {
  Reply Handle(const Request& request) const;

  std::string cdnFolder;
  /// Empty: uploaded files are only logged.
  std::string reportFolder;
  uint16_t port = 0;
  uint16_t gameTcpPort = 0;
  std::function<void(const std::string&)> log;
};

}  // namespace Quorvel::Serve
