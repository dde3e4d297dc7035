#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/bytes.h"

namespace Engine {

class WebForm;
struct HttpTransfer;

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,  ///< No whole answer: bad address, no connection, bad certificate, time-out, body cut short.
  ProtocolError,    ///< The server answered with a status of 400 or above.
};

std::string_view ToString(WebResult result);

/// One HTTP or HTTPS request, sent when it is made and abandoned when it is destroyed. Main thread only.
///
/// The transfer runs on a thread of its own, so its speed does not depend on the frame rate. Its outcome shows only
/// after Pump, never inside the call that made it. A routine keeps the request as a local and waits for it:
///
///     WebRequest request = WebRequest::Get(url, 15);
///     co_await request;
///     if (request.Succeeded()) Use(request.Body());
///
/// Certificates and host names are verified against the system's store, or the file named by $SSL_CERT_FILE.
/// Redirects are followed to http and https addresses only, and never from https to http.
/// A time-out, in seconds, covers the whole transfer; 0 means none.
class WebRequest {
 public:
  /// Also reads local files: "file://" or "jar:file://" followed by the path, taken literally.
  static WebRequest Get(std::string url, int timeout);
  /// An empty `contentType` sends no such header.
  static WebRequest Post(std::string url, Bytes body, std::string contentType, int timeout);
  static WebRequest Post(std::string url, const WebForm& form, int timeout);
  static WebRequest Put(std::string url, Bytes body, int timeout);

  /// Shows the outcome of the transfers that have ended. The player loop calls it at the start of each frame.
  static void Pump();

  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& other) noexcept;
  ~WebRequest();

  /// The address as it was asked for.
  const std::string& Address() const;

  WebResult Outcome() const;
  bool IsDone() const { return Outcome() != WebResult::InProgress; }
  bool Succeeded() const { return Outcome() == WebResult::Success; }
  /// The HTTP status; 0 until done, or when no answer came.
  int Status() const;
  /// Why it failed; empty otherwise.
  std::string_view Error() const;

  /// What arrived, also after a failure; empty until done.
  ByteSpan Body() const;
  std::string Text() const;
  /// Moves the body out, to spare a copy.
  Bytes TakeBody();
  /// The body's length, also after TakeBody.
  uint64_t ReceivedBytes() const;

 private:
  explicit WebRequest(std::shared_ptr<HttpTransfer> transfer);

  std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace Engine
