#include "velmora/core/signal.h"

namespace Velmora {

SignalHandle Signal::Add(SignalDelegate callback) {
  if (!signalDelegates_) signalDelegates_ = std::make_shared<SignalHandle::List>();
  return {signalDelegates_, signalDelegates_->Add(std::move(callback))};
}

void Signal::Invoke(std::span<const SignalArgument> args) const {
  if (const auto pinned = signalDelegates_) pinned->ForEach([args](const SignalDelegate& callback) { callback(args); });
}

void Signal::Clear() {
  if (signalDelegates_) signalDelegates_->Clear();
}

}  // namespace Velmora
