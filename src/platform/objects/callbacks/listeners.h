#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/objects/callbacks/walk_list.h"
#include "platform/objects/log.h"

namespace Engine {

/// Names one registration. Zero is none.
using ListenerId = uint64_t;

ListenerId NextListenerId();

/// Callbacks, called in the order added. A callback may add, remove or clear listeners, raise the event again, or
/// destroy the list: one removed is not called any more, and one added is first called the next time.
template <class... Args>
class Listeners {
 public:
  using Callback = std::function<void(Args...)>;

  Listeners() = default;
  Listeners(Listeners&&) noexcept = default;
  Listeners& operator=(Listeners&& other) noexcept {
    if (this != &other) {
      LetGoOfList();
      list_ = std::move(other.list_);
    }
    return *this;
  }
  ~Listeners() {
    Clear();
    LetGoOfList();
  }

  /// `owner` is any address by which the caller wants to remove it later.
  ListenerId Add(Callback callback, const void* owner = nullptr) {
    if (!callback) return 0;
    if (!list_) list_ = std::make_shared<List>();
    const ListenerId id = NextListenerId();
    list_->Add(std::make_shared<Listener>(Listener{std::move(callback), id, owner}));
    return id;
  }

  bool Remove(ListenerId id) {
    return RemoveIf([id](const Listener& listener) { return listener.id == id; });
  }
  bool RemoveOwner(const void* owner) {
    return RemoveIf([owner](const Listener& listener) { return listener.owner == owner; });
  }
  void Clear() {
    RemoveIf([](const Listener&) { return true; });
  }

  size_t Size() const { return list_ ? list_->Size() : 0; }
  bool Empty() const { return Size() == 0; }

  /// An exception ends the round and reaches the caller.
  void Invoke(Args... args) const {
    ForEach([&](const Callback& callback) { callback(args...); });
  }

  /// An exception is logged, and the next listener is still called.
  void InvokeGuarded(Args... args) const {
    ForEach([&](const Callback& callback) { Guarded([&] { callback(args...); }); });
  }

 private:
  struct Listener {
    Callback callback;
    ListenerId id;
    const void* owner;
  };
  struct List : WalkList<std::shared_ptr<Listener>> {
    int rounds = 0;              ///< Rounds of calls under way.
    std::shared_ptr<List> self;  ///< Set when the owner goes during a round: the list then lasts until it ends.
  };

  /// Counts a round of calls. The last round to end lets go of a list that its owner has left.
  struct Round {
    explicit Round(List& walked) : list(walked) { ++list.rounds; }
    ~Round() {
      if (--list.rounds > 0 || !list.self) return;
      const std::shared_ptr<List> last = std::move(list.self);
    }
    List& list;
  };

  template <class Call>
  void ForEach(Call call) const {
    if (Empty()) return;
    // A callback may destroy this object; the round holds the list by its count, which costs less than a copy of the
    // shared pointer, and touches nothing of this object after it.
    List& list = *list_;
    const Round round(list);
    // Visited where they are stored, with no copy of each listener's pointer: one removed during the round is kept
    // until the round ends, so a listener that removes itself still has what it holds until it returns.
    list.ForEachStored([&](const std::shared_ptr<Listener>& listener) { call(listener->callback); });
  }

  /// A list in the middle of a round stays until the round ends.
  void LetGoOfList() {
    if (list_ && list_->rounds > 0) list_->self = std::move(list_);
    list_.reset();
  }

  template <class Matches>
  bool RemoveIf(Matches matches) {
    if (Empty()) return false;
    const std::shared_ptr<List> pinned = list_;
    return pinned->RemoveIf([&](const std::shared_ptr<Listener>& listener) { return matches(*listener); }) > 0;
  }

  std::shared_ptr<List> list_;  ///< Made at the first Add: most events never get a listener.
};

}  // namespace Engine
