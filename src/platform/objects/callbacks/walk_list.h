#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

/// A list in insertion order that may be changed while it is walked, also by nested walks.
/// A walk skips what is removed before its turn and does not reach what is added after it began.
/// T is something cheap to copy, such as a handle. The list must outlive its walks.
template <class T>
class WalkList {
 public:
  size_t Size() const { return entries_.size() - removed_; }
  bool Empty() const { return Size() == 0; }

  bool Contains(const T& value) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.present && entry.value == value; });
  }

  void Add(T value) { entries_.push_back({std::move(value), true}); }

  /// Gives false, and adds nothing, if the value is there already.
  bool AddUnique(T value) {
    if (Contains(value)) return false;
    Add(std::move(value));
    return true;
  }

  bool Remove(const T& value) {
    return RemoveIf([&](const T& other) { return other == value; }) > 0;
  }

  void Clear() {
    RemoveIf([](const T&) { return true; });
  }

  /// A walk that removes the values for which `visit` gives true, and says how many those were.
  template <class Visit>
  size_t RemoveIf(Visit&& visit) {
    if (entries_.empty()) return 0;  // Many lists stay empty for good: they need no walk.
    const Walk walk(*this);
    size_t count = 0;
    for (size_t i = 0, end = entries_.size(); i < end; ++i) {
      if (!entries_[i].present) continue;
      T value = entries_[i].value;  // A copy: the visit may make the list grow.
      if (visit(value) && std::exchange(entries_[i].present, false)) {
        if (storedWalks_ > 0) retired_.push_back(std::move(entries_[i].value));
        entries_[i].value = T{};
        ++removed_;
        ++count;
      }
    }
    return count;
  }

  /// As ForEach, but `visit` gets the stored value itself, which spares a copy of values that are dear to copy, such
  /// as shared pointers. The reference holds only until the visit changes the list; a value removed meanwhile is
  /// kept until the outermost walk ends, so what it points to outlives the visit.
  template <class Visit>
  void ForEachStored(Visit&& visit) {
    if (entries_.empty()) return;
    const Walk walk(*this, /*stored=*/true);
    for (size_t i = 0, end = entries_.size(); i < end; ++i) {
      if (entries_[i].present) visit(entries_[i].value);
    }
  }

  template <class Visit>
  void ForEach(Visit&& visit) {
    RemoveIf([&](T& value) {
      visit(value);
      return false;
    });
  }

 private:
  struct Entry {
    T value;
    bool present;
  };

  /// Holds the indices still. The outermost walk closes the gaps when it ends.
  struct Walk {
    explicit Walk(WalkList& walked, bool handsOutStored = false) : list(walked), stored(handsOutStored) {
      ++list.walks_;
      list.storedWalks_ += stored;
    }
    ~Walk() {
      list.storedWalks_ -= stored;
      if (--list.walks_ > 0 || std::exchange(list.removed_, 0) == 0) return;
      std::erase_if(list.entries_, [](const Entry& entry) { return !entry.present; });
      // Let go of them last, and from a list of their own: letting go may change this list again.
      const std::vector<T> retired = std::move(list.retired_);
      list.retired_.clear();
    }
    WalkList& list;
    const bool stored;
  };

  std::vector<Entry> entries_;
  size_t removed_ = 0;
  int walks_ = 0;
  int storedWalks_ = 0;     ///< Walks that hand out stored values.
  std::vector<T> retired_;  ///< Removed while one of those ran.
};

}  // namespace Engine
