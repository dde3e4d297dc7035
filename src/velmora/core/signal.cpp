/*
 * Keeps callbacks in a shared list that the signal owns and its handles watch through weak
 * pointers. A handle may therefore outlive its signal, and Invoke holds the list itself for the
 * length of a round.
 */
#include "velmora/core/signal.h"

#include <stdexcept>

namespace Velmora {

void SignalHandle::Dispose() {
  const auto list = signalList_.lock();
  if (list && !list->isDestroyed && !list->callbacks.Remove(id_))
    throw std::logic_error("[SignalHandle] Dispose, the signal was cleared and holds this callback no more");
  signalList_.reset();
  id_ = 0;
}

SignalHandle Signal::Add(SignalDelegate callback) {
  if (!signalDelegates_) signalDelegates_ = std::make_shared<SignalHandle::List>();
  return {signalDelegates_, signalDelegates_->callbacks.Add(std::move(callback))};
}

void Signal::Invoke(std::span<const SignalArgument> args) const {
  // The copy keeps the list alive when a callback destroys or replaces this signal.
  if (const auto pinned = signalDelegates_)
    pinned->callbacks.ForEach([args](const SignalDelegate& callback) { callback(args); });
}

void Signal::Clear() {
  if (signalDelegates_) signalDelegates_->callbacks.Clear();
}

Signal& Signal::operator=(Signal&& other) noexcept {
  if (this != &other) {
    Release();
    signalDelegates_ = std::move(other.signalDelegates_);
  }
  return *this;
}

void Signal::Release() noexcept {
  if (!signalDelegates_) return;
  // A running Invoke may still hold the list, so handles can still lock it; the flag makes their
  // Dispose pass quietly, where the missing callback would make it throw.
  signalDelegates_->isDestroyed = true;
  signalDelegates_->callbacks.Clear();
  signalDelegates_.reset();
}

}  // namespace Velmora
