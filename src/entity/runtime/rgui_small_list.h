#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorvel {

/// A growable list that never shrinks and answers a read outside its storage with T's default value.
/// Clearing only forgets the count, so reads between Count() and Capacity() see what was left there.
template <typename T>
class RGUISmallList {
 public:
  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(data_.size()); }

  T operator[](int index) const { return index >= 0 && index < Capacity() ? data_[index] : T{}; }
  T First() const { return count_ > 0 ? data_[0] : T{}; }
  T Last() const { return count_ > 0 ? data_[count_ - 1] : T{}; }

  void Add(T item) { Insert(std::move(item), count_); }
  void AddStart(T item) { Insert(std::move(item), 0); }

  /// An index outside the list means its nearer end.
  void Insert(T item, int index) {
    if (count_ == Capacity()) data_.resize(std::max(kFirstCapacity, 2 * count_));
    index = std::clamp(index, 0, count_);
    std::move_backward(data_.begin() + index, data_.begin() + count_, data_.begin() + count_ + 1);
    data_[index] = std::move(item);
    ++count_;
  }

  /// Returns the removed item, or the default value when the index names none.
  T RemoveAt(int index) {
    if (index < 0 || index >= count_) return T{};
    T item = std::move(data_[index]);
    std::move(data_.begin() + index + 1, data_.begin() + count_, data_.begin() + index);
    data_[--count_] = T{};
    return item;
  }

  /// Removes the first equal item and returns it; the default value when there is none.
  T Remove(const T& item) {
    return RemoveAt(static_cast<int>(std::find(data_.begin(), data_.begin() + count_, item) - data_.begin()));
  }

  void Clear() { count_ = 0; }

 private:
  static constexpr int kFirstCapacity = 64;

  std::vector<T> data_;
  int count_ = 0;
};

}  // namespace Quorvel
