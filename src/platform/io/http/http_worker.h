#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/io/bytes.h"
#include "platform/io/http/web_request.h"

namespace Engine {

/// What a WebRequest shares with the worker.
struct HttpTransfer {
  enum class Method { Get, Post, Put };

  struct Answer {
    WebResult result = WebResult::InProgress;
    int status = 0;
    std::string error;
    Bytes body;
    uint64_t receivedBytes = 0;
  };

  // Fixed before the worker sees the transfer.
  Method method = Method::Get;
  std::string url;
  Bytes upload;
  std::string contentType;
  int timeout = 0;

  /// What the request shows. Main thread only.
  Answer answer;
  std::atomic<bool> abandoned = false;
};

/// The thread that runs every transfer on one curl multi handle, which keeps connections alive between them.
/// It starts with the first transfer and sleeps while there is none.
namespace HttpWorker {

void Start(std::shared_ptr<HttpTransfer> transfer);
void Abandon(HttpTransfer& transfer);
/// Gives the transfers that have ended their answers. Main thread only.
void Publish();

}  // namespace HttpWorker
}  // namespace Engine
