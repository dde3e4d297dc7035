#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <mutex>

#include "platform/io/sockets/socket_options.h"

// What the two kinds of socket share. Private to this folder, since it pulls in Asio.
namespace Engine::Sockets {

namespace asio = boost::asio;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using SystemError = boost::system::system_error;
using Task = asio::awaitable<void>;

constexpr std::string_view kConnectTimedOut = "the connection timed out";

/// Run by the one network thread, which starts at first use. All socket work happens there, so it needs no locks.
asio::io_context& NetworkContext();

/// Runs `task` on the network thread; `owner` stays alive until it ends.
void Spawn(Task task, std::shared_ptr<void> owner);

/// Lives while a socket is closing. At exit the process waits a moment for these, so that last words get out.
class ClosingMark {
 public:
  ClosingMark();
  ClosingMark(const ClosingMark&) = delete;
  ClosingMark& operator=(const ClosingMark&) = delete;
  ~ClosingMark();
};

/// Connects to the first of `addresses` that accepts, or throws the last failure. `timeout` is shared out among them,
/// so that one which never answers leaves the others their turn. Closing `socket` gives up.
/// A `receiveBufferSize` of 0 leaves the system's own.
Task ConnectToAny(tcp::socket& socket, tcp::resolver::results_type addresses, std::chrono::milliseconds timeout,
                  size_t receiveBufferSize);

/// Carries events from the network thread to a listener on the main thread, for as long as that listener wants them.
template <class Listener>
class Mailbox : public std::enable_shared_from_this<Mailbox<Listener>> {
 public:
  Mailbox(const SocketOptions& options, Listener& listener) : post_(options.postToMainThread), listener_(&listener) {}

  template <class Event>
  void Post(Event event) {
    const std::lock_guard lock(mutex_);
    if (!listener_) return;
    post_([self = this->shared_from_this(), event = std::move(event)]() mutable {
      if (self->listener_) event(*self->listener_);
    });
  }

  /// Main thread. Drops the events already posted too.
  void Detach() {
    const std::lock_guard lock(mutex_);
    listener_ = nullptr;
  }

 private:
  const decltype(SocketOptions::postToMainThread) post_;
  std::mutex mutex_;
  Listener* listener_;
};

}  // namespace Engine::Sockets
