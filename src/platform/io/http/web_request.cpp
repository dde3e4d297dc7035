/*
 * Turns each request into a transfer shared with the worker thread and reads the outcome back on
 * the main thread. Send joins the frame step, fills the transfer and starts it; the answer stays
 * InProgress until Pump publishes what has ended. The request and the worker hold shares of the
 * same transfer, so either may let go first.
 */
#include "platform/io/http/web_request.h"

#include <utility>

#include "platform/io/http/http_worker.h"
#include "platform/io/http/web_form.h"
#include "platform/objects/loop/frame_step.h"

namespace Engine {
namespace {

using Method = HttpTransfer::Method;

FrameStep pumping(Phase::FrameStart, &WebRequest::Pump);

std::shared_ptr<HttpTransfer> Send(Method method, std::string url, Bytes upload, std::string contentType, int timeout) {
  pumping.Join();
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->method = method;
  transfer->url = std::move(url);
  transfer->upload = std::move(upload);
  transfer->contentType = std::move(contentType);
  transfer->timeout = timeout;
  HttpWorker::Start(transfer);
  return transfer;
}

}  // namespace

std::string_view ToString(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
  }
  return {};
}

WebRequest WebRequest::Get(std::string url, int timeout) {
  return WebRequest(Send(Method::Get, std::move(url), {}, {}, timeout));
}

WebRequest WebRequest::Post(std::string url, Bytes body, std::string contentType, int timeout) {
  return WebRequest(Send(Method::Post, std::move(url), std::move(body), std::move(contentType), timeout));
}

WebRequest WebRequest::Post(std::string url, const WebForm& form, int timeout) {
  auto [contentType, body] = form.Encode();
  return Post(std::move(url), std::move(body), std::move(contentType), timeout);
}

WebRequest WebRequest::Put(std::string url, Bytes body, int timeout) {
  // The empty content type makes the worker leave that header out.
  return WebRequest(Send(Method::Put, std::move(url), std::move(body), {}, timeout));
}

void WebRequest::Pump() { HttpWorker::Publish(); }

WebRequest::WebRequest(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  // The old transfer moves into a temporary request, whose destructor abandons it if it is
  // unfinished. A defaulted assignment would let it run on for nobody.
  const WebRequest replaced(std::exchange(transfer_, std::move(other.transfer_)));
  return *this;
}

WebRequest::~WebRequest() {
  // A moved-from request holds no transfer, and IsDone would dereference the null pointer, so the
  // null test must come first.
  if (transfer_ && !IsDone()) HttpWorker::Abandon(*transfer_);
}

const std::string& WebRequest::Address() const { return transfer_->url; }

WebResult WebRequest::Outcome() const {
  // A request asked after the application quit, while it was still under way, needs the pump again.
  if (transfer_->answer.result == WebResult::InProgress) pumping.Join();
  return transfer_->answer.result;
}

int WebRequest::Status() const { return transfer_->answer.status; }

std::string_view WebRequest::Error() const { return transfer_->answer.error; }

// This is a view into the transfer, so it must not be used after TakeBody or after the request is
// gone.
ByteSpan WebRequest::Body() const { return transfer_->answer.body; }

std::string WebRequest::Text() const { return std::string(AsText(Body())); }

// A second call gives an empty body.
Bytes WebRequest::TakeBody() { return std::exchange(transfer_->answer.body, {}); }

uint64_t WebRequest::ReceivedBytes() const { return transfer_->answer.receivedBytes; }

}  // namespace Engine
