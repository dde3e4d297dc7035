/*
 * Supplies the limits of a connection from stored settings, with a built-in default for each, and
 * lets the socket's tasks run through the scheduler.
 */
#include "net/net_settings.h"

#include "foundation/time/srp_scheduler.h"
#include "platform/io/stored_settings.h"

namespace Quorvel {
namespace {

constexpr int kDefaultMaxBodySize = 16 << 20;
constexpr int kDefaultConnectTimeoutMs = 15'000;
constexpr int kDefaultCloseTimeoutMs = 2'000;

// Zero and negative values count as unset, so storing 0 doesn't switch a limit off: the connect
// time-out is then 15,000 ms.
int PositiveSetting(std::string_view key, int fallback) {
  const int value = Engine::StoredSettings::GetInt(key);
  return value > 0 ? value : fallback;
}

}  // namespace

// The value is above zero, so the conversion to size_t can't wrap.
size_t NetSettings::MaxBodySize() { return PositiveSetting(kMaxBodySizeKey, kDefaultMaxBodySize); }

Engine::SocketOptions NetSettings::ForSocket() {
  return {
      .postToMainThread = [](std::function<void()> task) { SRPScheduler::Instance().PostTask(std::move(task)); },
      .connectTimeout = std::chrono::milliseconds(PositiveSetting(kConnectTimeoutKey, kDefaultConnectTimeoutMs)),
      .closeTimeout = std::chrono::milliseconds(PositiveSetting(kCloseTimeoutKey, kDefaultCloseTimeoutMs)),
  };
}

}  // namespace Quorvel
