#pragma once

#include <optional>
#include <vector>

namespace Quorvel {

/// Values under indices that stay put. The slot freed last is the next one taken, so churn does not grow the table.
template <class T>
class SlotTable {
 public:
  /// Free slots count too.
  int Size() const { return static_cast<int>(slots_.size()); }

  int Add(const T& value) {
    if (free_.empty()) {
      slots_.push_back(value);
      return Size() - 1;
    }
    const int index = free_.back();
    free_.pop_back();
    slots_[index] = value;
    return index;
  }

  /// Null for a slot that is free or does not exist. Good until the next Add.
  T* Find(int index) { return index >= 0 && index < Size() && slots_[index] ? &*slots_[index] : nullptr; }

  /// Harmless for a slot that is free or does not exist.
  void Remove(int index) {
    if (!Find(index)) return;
    slots_[index].reset();
    free_.push_back(index);
  }

 private:
  std::vector<std::optional<T>> slots_;
  std::vector<int> free_;
};

}  // namespace Quorvel
