#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "hosts/seams/host_value.h"

namespace Quorvel {

/// The page or mini-game host that the client runs in: functions called by name, and messages coming back.
/// This base class is the page of a native app, which answers nothing. Main thread only.
class HostPage {
 public:
  using Receiver = std::function<void(std::string_view method, std::string_view text)>;

  virtual ~HostPage() = default;

  /// Null brings the silent page back. Messages that still wait are dropped.
  static void Install(std::unique_ptr<HostPage> page);
  /// False on a native app.
  static bool IsPresent();

  /// Calls a function of the host. The result is none when no host answers.
  static HostValue Call(std::string_view function, std::initializer_list<HostValue> args = {});
  static HostValue Call(std::string_view function, HostArgs args);

  /// Copies a file of the host's cache into `buffer` and returns its size; 0 when it is missing or does not fit.
  static size_t ReadCachedFile(std::string_view path, std::span<uint8_t> buffer);

  /// Names the function that gets the messages addressed to `object`; null removes it.
  static void SetReceiver(std::string_view object, Receiver receiver);
  /// Queues a message from the host for `DeliverMessages`.
  static void SendMessage(std::string object, std::string method, std::string text);
  /// Hands the queued messages to their receivers. The client calls it between frames.
  static void DeliverMessages();

 protected:
  virtual HostValue OnCall(std::string_view function, HostArgs args);
  virtual size_t OnReadCachedFile(std::string_view path, std::span<uint8_t> buffer);
};

}  // namespace Quorvel
