#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_paths.h"
#include "tools/serve/http_message.h"

namespace Quorvel {

namespace Serve {
class Server;
}

/// The development server, run on a thread of the test on free loopback ports, with a log of requests and ways to
/// misbehave. Files of `cdnFolder` are read at each request, so a test may add or change them as it goes.
///
/// Wherever a `pathPart` is taken, it selects the requests whose path contains it; "" selects all.
class TestServer {
 public:
  enum class Fault {
    Refuse,       ///< The connection is reset.
    Stall,        ///< No answer ever comes.
    StallHalf,    ///< Half the body comes, and then nothing.
    NotFound,     ///< 404.
    ServerError,  ///< 500.
    CutShort,     ///< The connection closes after half the announced body.
    Truncated,    ///< A well-formed answer holding only half the file.
    Altered,      ///< The right length, with the second half of the body garbled.
  };
  static constexpr int kAlways = std::numeric_limits<int>::max();

  explicit TestServer(const std::string& cdnFolder);
  ~TestServer();

  /// An address on which nothing listens.
  static std::string DeadUrl();

  /// "http://127.0.0.1:port" followed by `path`.
  std::string Url(std::string_view path = {}) const;
  std::string QueryUrl() const { return Url("/query"); }
  /// The content address: `cdnFolder` is served under it.
  std::string ContentUrl() const { return Url("/cdn"); }
  std::string ReportUrl() const { return Url("/report"); }
  /// Where uploaded report files land, by their names; the server publishes them under "/json/".
  const std::filesystem::path& ReportFolder() const { return reports_.Path(); }

  /// Serves HTTP, and the game over web sockets.
  uint16_t Port() const;
  uint16_t GameTcpPort() const;

  /// Spoils the next `times` matching requests. Of several faults that match, the oldest with a turn left acts.
  void Fail(std::string pathPart, Fault fault, int times = kAlways);
  /// Answers matching requests with 200 and `body`, such as a query answer of the test's own.
  void Answer(std::string pathPart, std::string body);
  /// Lets `hook` change the replies to matching requests, before any fault acts. It runs on the server's thread.
  void OnRequest(std::string pathPart, Serve::ReplyHook hook);
  /// Drops all faults, answers and hooks.
  void Behave();

  /// The matching requests received so far, oldest first.
  std::vector<Serve::Request> Requests(std::string_view pathPart = {}) const;
  int RequestCount(std::string_view pathPart = {}) const { return static_cast<int>(Requests(pathPart).size()); }
  void ClearRequests();

 private:
  struct PlannedFault {
    std::string pathPart;
    Fault fault;
    int turnsLeft;
  };
  struct Hook {
    std::string pathPart;
    Serve::ReplyHook change;
  };

  void Intercept(const Serve::Request& request, Serve::Reply& reply);

  mutable std::mutex mutex_;
  std::vector<PlannedFault> faults_;
  std::vector<Hook> hooks_;
  std::vector<Serve::Request> requests_;
  Engine::TempFolder reports_;
  std::unique_ptr<Serve::Server> server_;  // Last, so that its thread has ended before the rest goes.
};

}  // namespace Quorvel
