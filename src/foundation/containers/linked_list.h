#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/containers/object_pool.h"

namespace Quorvel {

namespace Misuse {
void NullListValue();
void ForeignListNode(bool hasOwner);
}  // namespace Misuse

template <class T>
class RLinkedList;

/// Valid only while it is in its list; afterwards any list of the same type may reuse it.
template <class T>
class RLinkedListNode {
 public:
  T Value{};

  RLinkedListNode* Next() const { return next_; }
  RLinkedListNode* Previous() const { return previous_; }

 private:
  friend class RLinkedList<T>;

  RLinkedListNode* next_ = nullptr;
  RLinkedListNode* previous_ = nullptr;
  RLinkedListNode* nextInBucket_ = nullptr;
  RLinkedList<T>* linkedList_ = nullptr;
};

/// A waiting list: first in, first out, with constant-time removal by node or by value and a walk that survives any
/// removal. T is a pointer or a handle with std::hash, and each value should be held once. Nodes are pooled, so a
/// warm list allocates nothing. Main thread only.
template <class T>
class RLinkedList {
 public:
  using Node = RLinkedListNode<T>;

  RLinkedList() = default;
  RLinkedList(const RLinkedList&) = delete;
  RLinkedList& operator=(const RLinkedList&) = delete;
  ~RLinkedList() { Clear(); }

  int Count() const { return count_; }
  Node* First() const { return firstNode_; }
  Node* Last() const { return lastNode_; }

  /// A null value is logged and refused.
  Node* AddLast(T value) {
    if constexpr (!std::is_arithmetic_v<T>) {
      if (!value) {
        Misuse::NullListValue();
        return nullptr;
      }
    }
    Node* node = TakeNode();
    node->Value = std::move(value);
    node->linkedList_ = this;
    node->previous_ = lastNode_;
    (lastNode_ ? lastNode_->next_ : firstNode_) = node;
    lastNode_ = node;
    ++count_;
    if (buckets_.empty()) return node;
    static_cast<size_t>(count_) > buckets_.size() ? BuildLookup() : AddToLookup(node);
    return node;
  }

  /// In front of `at`, a node of this list; at the end when `at` is null. A running walk does not visit the new node
  /// if it has passed `at` already.
  Node* AddBefore(Node* at, T value) {
    if (!at) return AddLast(std::move(value));
    if (at->linkedList_ != this) {
      Misuse::ForeignListNode(at->linkedList_ != nullptr);
      return nullptr;
    }
    Node* node = AddLast(std::move(value));
    if (!node || node == at) return node;
    // Unlinked from the end, where AddLast put it, and linked in again in front of `at`.
    lastNode_ = node->previous_;
    lastNode_->next_ = nullptr;
    if (loopNextNode_ == node) loopNextNode_ = nullptr;
    node->next_ = at;
    node->previous_ = at->previous_;
    (at->previous_ ? at->previous_->next_ : firstNode_) = node;
    at->previous_ = node;
    return node;
  }

  /// A node of another list, or one removed already, is logged and refused.
  void Remove(Node* node) {
    if (!node) return;
    if (node->linkedList_ != this) return Misuse::ForeignListNode(node->linkedList_ != nullptr);
    (node->previous_ ? node->previous_->next_ : firstNode_) = node->next_;
    (node->next_ ? node->next_->previous_ : lastNode_) = node->previous_;
    if (node == loopNextNode_) loopNextNode_ = node->next_;
    if (!buckets_.empty()) RemoveFromLookup(node);
    --count_;
    Recycle(node);
  }
  void RemoveFirst() { Remove(firstNode_); }
  void RemoveValue(const T& value) { Remove(FindValue(value)); }

  Node* FindValue(const T& value) {
    const bool isShort = count_ < kLookupFrom;
    if (!isShort) TryBuildLookupNodesDic();
    Node* node = isShort ? firstNode_ : Bucket(value);
    while (node && !(node->Value == value)) node = isShort ? node->next_ : node->nextInBucket_;
    return node;
  }
  bool ContainsValue(const T& value) { return FindValue(value) != nullptr; }
  void TryBuildLookupNodesDic() {
    if (buckets_.empty()) BuildLookup();
  }

  /// False when the list is empty or a walk is running. Prefer Walk, which ends the walk on an exception too.
  bool LoopBegin() {
    if (isLooping_ || !firstNode_) return false;
    loopNextNode_ = firstNode_;
    return isLooping_ = true;
  }
  /// A node appended during the walk is visited unless the old last one had been handed out already.
  Node* LoopNext() { return loopNextNode_ ? std::exchange(loopNextNode_, loopNextNode_->next_) : nullptr; }
  void LoopEnd() {
    loopNextNode_ = nullptr;
    isLooping_ = false;
  }

  /// One whole walk. `visit(Node*)` may change the list, and may return false to stop early.
  template <class Visit>
  void Walk(Visit&& visit) {
    if (!LoopBegin()) return;
    const std::unique_ptr<RLinkedList, decltype([](RLinkedList* list) { list->LoopEnd(); })> ender(this);
    while (Node* node = LoopNext()) {
      if constexpr (std::is_void_v<decltype(visit(node))>) {
        visit(node);
      } else if (!visit(node)) {
        break;
      }
    }
  }

  /// Also ends a running walk.
  void Clear() {
    Node* node = std::exchange(firstNode_, nullptr);
    lastNode_ = nullptr;
    count_ = 0;
    buckets_.clear();
    LoopEnd();
    for (Node* each = node; each; each = each->next_) each->linkedList_ = nullptr;
    while (node) Recycle(std::exchange(node, node->next_));
  }
  void clear() { Clear(); }  // the name ContainerPool calls

 private:
  /// Below this many values a plain walk beats hashing.
  static constexpr int kLookupFrom = 6;

  static constexpr int kNodesPerBlock = 128;

  /// Nodes are made in blocks, so that walking a long list reads memory in order instead of waiting for every link.
  static Node* TakeNode() {
    if (!spareNodes_) {
      // Never destroyed: static lists give their nodes back at exit.
      static auto& blocks = *new std::vector<Node*>;
      spareNodes_ = blocks.emplace_back(new Node[kNodesPerBlock]);
      for (int i = 1; i < kNodesPerBlock; ++i) spareNodes_[i - 1].next_ = &spareNodes_[i];
    }
    Node* node = spareNodes_;
    spareNodes_ = std::exchange(node->next_, nullptr);
    return node;
  }

  static void Recycle(Node* node) {
    // The value dies last, since its destructor may use this list.
    [[maybe_unused]] const Node old = std::exchange(*node, Node{});
    node->next_ = std::exchange(spareNodes_, node);
  }

  // The lookup table chains through the nodes themselves, so keeping it up allocates nothing.
  Node*& Bucket(const T& value) {
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;  // spreads addresses, whose low bits are all alike
    return buckets_[(std::hash<T>{}(value)*kGoldenRatio >> 32) & (buckets_.size() - 1)];
  }
  void AddToLookup(Node* node) { node->nextInBucket_ = std::exchange(Bucket(node->Value), node); }
  void RemoveFromLookup(Node* node) {
    Node** link = &Bucket(node->Value);
    while (*link != node) link = &(*link)->nextInBucket_;
    *link = node->nextInBucket_;
  }
  void BuildLookup() {
    buckets_.assign(std::bit_ceil(static_cast<size_t>(count_ + kLookupFrom)), nullptr);
    for (Node* node = firstNode_; node; node = node->next_) AddToLookup(node);
  }

  /// Shared by all lists of this type, and chained through `next_`.
  static inline Node* spareNodes_ = nullptr;

  Node* firstNode_ = nullptr;
  Node* lastNode_ = nullptr;
  Node* loopNextNode_ = nullptr;
  std::vector<Node*> buckets_;  ///< Empty until the first lookup in a long list.
  int count_ = 0;
  bool isLooping_ = false;
};

template <class T>
using RLinkedListPool = ContainerPool<RLinkedList<T>>;

/// Where a record waits that waits in at most one list at a time: that list, and its node there.
template <class T>
class RListPlace {
 public:
  RLinkedList<T>* List() const { return list_; }

  /// Leaves its list, if any, and joins `to` in front of `before`, or at the end when `before` is null. A null `to`
  /// only leaves.
  void MoveTo(RLinkedList<T>* to, T value, RLinkedListNode<T>* before = nullptr) {
    Leave();
    list_ = to;
    node_ = to ? to->AddBefore(before, std::move(value)) : nullptr;
  }

  void Leave() {
    if (list_) std::exchange(list_, nullptr)->Remove(std::exchange(node_, nullptr));
  }

 private:
  RLinkedList<T>* list_ = nullptr;
  RLinkedListNode<T>* node_ = nullptr;
};

}  // namespace Quorvel
