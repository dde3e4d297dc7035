/*
 * Sends web requests and brings their outcome back to a callback. A public call builds a request
 * and a handler and gives both to Run, which starts a coroutine on the shared scheduler; that
 * coroutine waits for the request and then calls the handler. Most handlers just pass on success
 * and text through ReportTo, while a download saves the body first. Addresses go to the login log
 * only while it is open, and uploads are not entered there.
 */
#include "foundation/log/login_log.h"
#include "foundation/time/srp_scheduler.h"
#include "foundation/utilities/util_engine.h"
#include "platform/io/files.h"
#include "platform/io/http/web_request.h"

namespace Quorvel {
namespace {

using OnDone = std::function<void(const WebRequest&)>;

/// Escapes less than PercentEncode, and in lower case. The services were written against these very bytes.
Bytes EncodeFormText(std::string_view text) {
  constexpr std::string_view kEscaped = R"(@&;:<>=?/\!#%+$,{}|^[]"'`)";
  Bytes body;
  for (const uint8_t byte : AsBytes(text)) {
    // Letters, digits and ( ) * - . _ ~ stay as they are. A space becomes %20 and not a plus sign,
    // and a character beyond ASCII is escaped byte by byte: "é" becomes %c3%a9.
    if (byte <= ' ' || byte > '~' || kEscaped.find(static_cast<char>(byte)) != std::string_view::npos) {
      fmt::format_to(std::back_inserter(body), "%{:02x}", byte);
    } else {
      body.push_back(byte);
    }
  }
  return body;
}

void LogRequest(std::string_view url) {
  if (WebGLLoginLog::isOpenLog) WebGLLoginLog::LogWWW(fmt::format("[UtilEngine] WWW : {}", url), 0);
}

/// The login log gets uploaded, and a body may hold a login token: only its length goes in.
void LogPost(std::string_view url, size_t bodySize) {
  // LogRequest tests the flag as well; testing it here saves formatting the text while the log is
  // closed.
  if (WebGLLoginLog::isOpenLog) LogRequest(fmt::format("{}, {} bytes", url, bodySize));
}

// Both parameters are taken by value so that the coroutine owns them: the locals of the call that
// started it are gone when it resumes.
Routine Await(WebRequest request, OnDone onDone) {
  co_await request;
  onDone(request);
}

void Run(WebRequest request, OnDone onDone) {
  SRPScheduler::Instance().RunCoroutine(Await(std::move(request), std::move(onDone)));
}

OnDone ReportTo(UtilEngine::Complete complete) {
  return [complete = std::move(complete)](const WebRequest& request) {
    if (complete) complete(request.Succeeded(), request.Succeeded() ? request.Text() : std::string(request.Error()));
  };
}

void LogOutcome(const WebRequest& request) {
  if (request.Succeeded()) return Log::Error("RequestPost成功 {}", request.Address());
  Log::Error("RequestPost失败! {} result:{} error:{}", request.Address(), ToString(request.Outcome()), request.Error());
}

// A failed request passes its own error on and touches no file. A failed write is logged in full,
// while the callback hears only "Exception".
Result<> SaveAnswer(const WebRequest& request, const std::string& path) {
  if (!request.Succeeded()) return Failure{std::string(request.Error())};
  const Result<> written = WriteFile(path, request.Body());
  if (written) return {};
  Log::Error("DownloadHelper Exception:{}", written.Error());
  return Failure{"Exception"};
}

}  // namespace

void UtilEngine::RequestGet(const std::string& url, Complete complete, int timeout) {
  LogRequest(url);
  Run(WebRequest::Get(url, timeout), ReportTo(std::move(complete)));
}

void UtilEngine::RequestPost(const std::string& url, std::string_view postData, Complete complete, int timeout) {
  LogPost(url, postData.size());
  const char* contentType = postData.empty() ? "" : "application/x-www-form-urlencoded";
  // The whole text is escaped, separators included: "a=1&b=2" is sent as "a%3d1%26b%3d2", and the
  // tabs of a ReportMgr line as %09.
  Run(WebRequest::Post(url, EncodeFormText(postData), contentType, timeout), ReportTo(std::move(complete)));
}

void UtilEngine::RequestPostJson(const std::string& url, std::string_view postData, Complete complete, int timeout) {
  LogPost(url, postData.size());
  Run(WebRequest::Post(url, EncodeFormText(postData), "application/json", timeout), ReportTo(std::move(complete)));
}

void UtilEngine::RequestPostWWWForm(const std::string& url, const WebForm& postData, Complete complete, int timeout) {
  if (WebGLLoginLog::isOpenLog) LogRequest(url + ", WebForm");
  // The choice has to be made here, because a handler from ReportTo drops the outcome when its
  // callback is empty.
  OnDone onDone = complete ? ReportTo(std::move(complete)) : LogOutcome;
  Run(WebRequest::Post(url, postData, timeout), std::move(onDone));
}

void UtilEngine::Download(const std::string& url, const std::string& path, Complete complete, int timeout) {
  LogRequest(url);
  // `path` is captured by value, as the caller's string may be gone when the answer comes. The
  // callback runs after the write, so it can open the new file.
  Run(WebRequest::Get(url, timeout), [path, complete = std::move(complete)](const WebRequest& request) {
    const Result<> saved = SaveAnswer(request, path);
    if (complete) complete(static_cast<bool>(saved), saved.Error());
  });
}

bool UtilEngine::Upload(const std::string& url, const std::string& path, Complete complete, int timeout) {
  // The file is read whole before the request starts, so changing or deleting it afterwards does
  // not affect the upload.
  Result<Bytes> content = ReadFile(path);
  if (!content) {
    Log::Error("Upload Exception:{}", content.Error());
    return false;
  }
  Run(WebRequest::Put(url, *std::move(content), timeout), ReportTo(std::move(complete)));
  return true;
}

}  // namespace Quorvel
