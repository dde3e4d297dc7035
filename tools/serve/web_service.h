#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/serve/http_message.h"

namespace Quorvel::Serve {

/// Answers the HTTP requests: "/query", the files under "/cdn/" and the reports sent to "/report".
struct WebService {
  Reply Handle(const Request& request) const;

  std::string cdnFolder;
  uint16_t port = 0;
  uint16_t gameTcpPort = 0;
  std::function<void(const std::string&)> log;
};

}  // namespace Quorvel::Serve
