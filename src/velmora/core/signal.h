#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "foundation/containers/callback_chain.h"
#include "platform/animation/animator.h"
#include "platform/math/vector.h"

namespace Velmora {

using SignalArgument =
    std::variant<std::monostate, bool, int, float, std::string, Vector2, Ref<Object>, AnimatorStateInfo>;
using SignalDelegate = std::function<void(std::span<const SignalArgument> args)>;

/// One subscription to a Signal. Only Dispose ends it; dropping the handle does not.
class SignalHandle {
 public:
  SignalHandle() = default;

  /// Harmless when repeated, or when the signal has been cleared or destroyed.
  void Dispose() {
    if (const auto list = std::exchange(signalList_, {}).lock()) list->Remove(id_);
  }

 private:
  friend class Signal;
  using List = Quorvel::CallbackChain<SignalDelegate>;

  SignalHandle(std::weak_ptr<List> list, ListenerId id) : signalList_(std::move(list)), id_(id) {}

  std::weak_ptr<List> signalList_;
  ListenerId id_ = 0;
};

/// A list of callbacks with disposable handles. A callback may change, raise or destroy the signal.
class Signal {
 public:
  Signal() = default;
  Signal(Signal&&) = default;
  Signal& operator=(Signal&&) = default;
  ~Signal() { Clear(); }

  SignalHandle Add(SignalDelegate callback);
  /// An exception ends the round and reaches the caller.
  void Invoke(std::span<const SignalArgument> args = {}) const;
  void Clear();

 private:
  /// Made at the first Add.
  std::shared_ptr<SignalHandle::List> signalDelegates_;
};

}  // namespace Velmora
