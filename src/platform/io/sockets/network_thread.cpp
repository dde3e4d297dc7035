#include "platform/io/sockets/network_thread.h"

#include <openssl/ssl.h>

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <thread>

namespace Engine::Sockets {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongestExitWait = 250ms;

std::atomic<int> closingCount = 0;

class NetworkThread {
 public:
  explicit NetworkThread(asio::io_context& context) : context_(context) {
    // Started first, OpenSSL is cleaned up at exit only after this thread has ended.
    OPENSSL_init_ssl(0, nullptr);
    thread_ = std::thread([&context] {
      const auto keepRunning = asio::make_work_guard(context);
      context.run();
    });
  }

  ~NetworkThread() {
    const auto deadline = std::chrono::steady_clock::now() + kLongestExitWait;
    while (closingCount > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    context_.stop();
    thread_.join();
  }

 private:
  asio::io_context& context_;
  std::thread thread_;
};

/// Ends with `timed_out` when the time is up, and with `operation_aborted` when the socket is closed.
asio::awaitable<ErrorCode> ConnectWithin(tcp::socket& socket, tcp::endpoint address, std::chrono::milliseconds time) {
  // The timer's handler may already be queued when the connect ends; it must then leave the socket alone.
  const auto expired = std::make_shared<bool>(false);
  asio::steady_timer timer(socket.get_executor(), time);
  timer.async_wait([&socket, attempt = std::weak_ptr(expired)](ErrorCode error) {
    if (const auto flag = attempt.lock(); flag && !error) {
      *flag = true;
      socket.cancel(error);
    }
  });
  ErrorCode error;
  co_await socket.async_connect(address, asio::redirect_error(asio::use_awaitable, error));
  if (!socket.is_open()) co_return asio::error::operation_aborted;
  co_return error&&* expired ? asio::error::timed_out : error;
}

}  // namespace

asio::io_context& NetworkContext() {
  // Never destroyed: sockets held by other statics may outlive the thread, and exit must not wait for a name lookup.
  static auto* const context = new asio::io_context;
  static const NetworkThread thread(*context);
  return *context;
}

void Spawn(Task task, std::shared_ptr<void> owner) {
  asio::co_spawn(NetworkContext(), std::move(task), [owner = std::move(owner)](const std::exception_ptr&) {});
}

ClosingMark::ClosingMark() { ++closingCount; }

ClosingMark::~ClosingMark() { --closingCount; }

Task ConnectToAny(tcp::socket& socket, tcp::resolver::results_type addresses, std::chrono::milliseconds timeout,
                  size_t receiveBufferSize) {
  ErrorCode error = asio::error::host_not_found;
  for (const auto& address : addresses) {
    socket.close(error);
    if (socket.open(address.endpoint().protocol(), error)) continue;
    socket.set_option(tcp::no_delay(true));
    if (receiveBufferSize > 0) socket.set_option(tcp::socket::receive_buffer_size(static_cast<int>(receiveBufferSize)));
    error = co_await ConnectWithin(socket, address.endpoint(), timeout / addresses.size());
    if (!error) co_return;
    if (error == asio::error::operation_aborted) break;
  }
  throw SystemError(error);
}

}  // namespace Engine::Sockets
