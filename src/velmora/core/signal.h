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

  /// Harmless when repeated, on an empty handle and once the signal is destroyed. After the signal was cleared the
  /// subscription is gone already: that throws std::logic_error, and so does every later Dispose of this handle.
  void Dispose();

 private:
  friend class Signal;
  struct List {
    Quorvel::CallbackChain<SignalDelegate> callbacks;
    /// Set as the signal goes, for a walk that still holds the list.
    bool isDestroyed = false;
  };

  SignalHandle(std::weak_ptr<List> list, ListenerId id) : signalList_(std::move(list)), id_(id) {}

  std::weak_ptr<List> signalList_;
  ListenerId id_ = 0;
};

/// A list of callbacks with disposable handles. A callback may change, raise or destroy the signal.
class Signal {
 public:
  Signal() = default;
  Signal(Signal&&) = default;
  Signal& operator=(Signal&& other) noexcept;
  ~Signal() { Release(); }

  SignalHandle Add(SignalDelegate callback);
  /// An exception ends the round and reaches the caller.
  void Invoke(std::span<const SignalArgument> args = {}) const;
  void Clear();

 private:
  /// Ends the list as the signal goes: a walk under way stops, and later disposals find nothing to remove.
  void Release() noexcept;

  /// Made at the first Add.
  std::shared_ptr<SignalHandle::List> signalDelegates_;
};

}  // namespace Velmora
