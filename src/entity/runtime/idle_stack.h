#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace Quorvel {

/// The idle records of one pool. What comes back goes on top and is handed out first, until `Tidy` puts the whole
/// stack in the order of the records' addresses, lowest on top. A large tree made after a tidy then lies in memory in
/// the order in which its passes walk it. Made from a stack in the order things came back, it rose and fell by turns,
/// and each pass waited for memory that the processor could have fetched ahead.
///
/// `AddressOf(item)` is where the record lies, null for one that is gone; those end on top, for the taker to skip.
template <class Item, auto AddressOf>
class IdleStack {
 public:
  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }
  const std::vector<Item>& Items() const { return items_; }

  void Push(Item item) { items_.push_back(std::move(item)); }

  Item Pop() {
    Item top = std::move(items_.back());
    items_.pop_back();
    tidied_ = std::min(tidied_, items_.size());
    return top;
  }

  /// Sorts what came back since the last tidy and merges it into the rest, which is in order already: the cost is
  /// that of sorting the newcomers and one pass over the stack, and nothing when none came.
  void Tidy() {
    if (tidied_ == items_.size()) return;
    const auto above = [](const Item& a, const Item& b) {
      return std::greater<const void*>{}(AddressOf(a), AddressOf(b));
    };
    const auto newcomers = items_.begin() + static_cast<std::ptrdiff_t>(tidied_);
    // What a tree gives back often comes in the order in which it was handed out, or the reverse of it.
    if (std::is_sorted(newcomers, items_.end(), std::not_fn(above))) {
      std::reverse(newcomers, items_.end());
    } else if (!std::is_sorted(newcomers, items_.end(), above)) {
      std::sort(newcomers, items_.end(), above);
    }
    if (tidied_ > 0) {
      spare_.clear();
      spare_.reserve(items_.size());
      std::merge(std::make_move_iterator(items_.begin()), std::make_move_iterator(newcomers),
                 std::make_move_iterator(newcomers), std::make_move_iterator(items_.end()), std::back_inserter(spare_),
                 above);
      items_.swap(spare_);
    }
    tidied_ = items_.size();
  }

 private:
  std::vector<Item> items_;
  /// The bottom of the stack that is in order.
  size_t tidied_ = 0;
  /// The merge's buffer, kept so that a tidy allocates only when the stack has grown.
  std::vector<Item> spare_;
};

}  // namespace Quorvel
