#pragma once

#include <string_view>

#include "platform/objects/component.h"

namespace Quorvel {

/// Takes the host page's messages: touches, focus, the bytes of buffer uploads and profiling data. It outlives a
/// restart.
class JsToEngine : public Component {
  ENGINE_OBJECT(JsToEngine, Component);

 public:
  /// Makes the receiver, once, on the hosts that send such messages.
  static void Initialize();
  static bool IsHostWithMessages();
  /// What the page last reported; true until it has.
  static bool IsFocusEngine();

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void Receive(std::string_view method, std::string_view text);

  bool isFocusEngine = true;
};

}  // namespace Quorvel
