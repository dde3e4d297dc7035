#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace Quorvel {

/// The idle records of a pool, handed out lowest place first. Each record knows its place in `T::poolSlot`.
///
/// A stack would hand out what was released last, and after some churn the records of one tree would lie all over
/// memory. Taking the lowest place keeps the records that are taken together close together, in the order in which
/// they were made. Taking and releasing cost a few instructions; a search for the next idle place only ever moves
/// forward, until a release lies below it. Main thread only.
template <class T>
class LowestFreeList {
 public:
  /// Numbers a record that the pool has just made, and gives it back. It is not idle until released.
  T& Adopt(T& record) {
    record.poolSlot = static_cast<uint32_t>(records_.size());
    records_.push_back(&record);
    if (records_.size() > idleBits_.size() * kWordBits) idleBits_.push_back(0);
    return record;
  }

  /// A second release of an idle record changes nothing.
  void Release(T& record) {
    const uint32_t slot = record.poolSlot;
    const uint64_t bit = uint64_t{1} << (slot % kWordBits);
    if (idleBits_[slot / kWordBits] & bit) return;
    idleBits_[slot / kWordBits] |= bit;
    if (slot / kWordBits < firstWord_) firstWord_ = slot / kWordBits;
    ++idleCount_;
  }

  /// Null if none is idle.
  T* Take() {
    if (idleCount_ == 0) return nullptr;
    while (idleBits_[firstWord_] == 0) ++firstWord_;
    uint64_t& word = idleBits_[firstWord_];
    const int bit = std::countr_zero(word);
    word &= word - 1;
    --idleCount_;
    return records_[firstWord_ * kWordBits + bit];
  }

  bool Empty() const { return idleCount_ == 0; }
  size_t IdleCount() const { return idleCount_; }
  size_t Size() const { return records_.size(); }

  /// Makes every record idle, lent or not.
  void ReleaseAll() {
    idleBits_.assign(idleBits_.size(), ~uint64_t{0});
    if (const size_t tail = records_.size() % kWordBits; tail != 0) idleBits_.back() = (uint64_t{1} << tail) - 1;
    firstWord_ = 0;
    idleCount_ = records_.size();
  }

  /// Forgets every record.
  void Clear() {
    records_.clear();
    idleBits_.clear();
    firstWord_ = idleCount_ = 0;
  }

  /// Room for `count` records without allocating.
  void Reserve(size_t count) {
    records_.reserve(count);
    idleBits_.reserve((count + kWordBits - 1) / kWordBits);
  }

 private:
  static constexpr size_t kWordBits = 64;

  std::vector<T*> records_;
  std::vector<uint64_t> idleBits_;
  size_t firstWord_ = 0;
  size_t idleCount_ = 0;
};

}  // namespace Quorvel
