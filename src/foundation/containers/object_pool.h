#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Quorvel {

namespace Misuse {
void DoubleRelease();
}

/// A stack of reusable records. The pool owns every record it has made, lent or not, and their addresses are stable.
/// Main thread only.
template <class T>
class ObjectPool {
 public:
  /// `actionOnRelease` resets a record as it comes back.
  explicit ObjectPool(std::function<void(T&)> actionOnRelease = nullptr) : onRelease_(std::move(actionOnRelease)) {}

  /// The record released last, or a new one.
  T* Get() {
    if (idle_.empty()) return slots_.emplace_back(std::make_unique<Slot>()).get();
    Slot* slot = idle_.back();
    idle_.pop_back();
    slot->isInPool = false;
    return slot;
  }

  /// Takes back a record that this pool's Get handed out. A second release is logged and ignored.
  void Release(T* object) {
    if (!object) return;
    auto* slot = static_cast<Slot*>(object);
    if (slot->isInPool) return Misuse::DoubleRelease();
    slot->isInPool = true;
    if (onRelease_) onRelease_(*object);
    idle_.push_back(slot);
  }

  /// Frees the pooled records; lent ones stay valid.
  void Clear() {
    idle_.clear();
    std::erase_if(slots_, [](const auto& slot) { return slot->isInPool; });
  }

  size_t PooledCount() const { return idle_.size(); }
  size_t LentCount() const { return slots_.size() - idle_.size(); }

 private:
  struct Slot final : T {
    bool isInPool = false;
  };

  std::function<void(T&)> onRelease_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Slot*> idle_;
};

/// The process-wide pool of empty containers of one type. A borrowed one goes back when its handle dies.
template <class Container>
class ContainerPool {
  struct GiveBack {
    void operator()(Container* container) const { Pool().Release(container); }
  };

 public:
  using Handle = std::unique_ptr<Container, GiveBack>;

  static Handle Get() { return Handle(Pool().Get()); }
  /// Gives it back before the end of the handle's scope.
  static void Release(Handle& handle) { handle.reset(); }

 private:
  static ObjectPool<Container>& Pool() {
    // Never destroyed: a handle held by another static may outlive it.
    static auto& pool = *new ObjectPool<Container>([](Container& container) { container.clear(); });
    return pool;
  }
};

/// Scratch lists that keep their capacity: `auto found = ListPool<Item*>::Get();`.
template <class T>
using ListPool = ContainerPool<std::vector<T>>;

}  // namespace Quorvel
