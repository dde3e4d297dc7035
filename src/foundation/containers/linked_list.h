#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/containers/object_pool.h"

namespace Quorvel {

namespace Detail {
void ReportNullListValue();
void ReportForeignListNode(bool hasOwner);
}  // namespace Detail

template <class T>
class RLinkedList;

/// Valid only while it is in its list; afterwards any list of the same type may reuse it.
template <class T>
class RLinkedListNode {
 public:
  T Value{};

  RLinkedListNode* Next() const { return next; }
  RLinkedListNode* Previous() const { return previous; }

 private:
  friend class RLinkedList<T>;

  RLinkedListNode* next = nullptr;
  RLinkedListNode* previous = nullptr;
  RLinkedListNode* nextInBucket = nullptr;
  RLinkedList<T>* linkedList = nullptr;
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

  int Count() const { return count; }
  Node* First() const { return firstNode; }

  /// A null value is logged and refused.
  Node* AddLast(T value) {
    if constexpr (!std::is_arithmetic_v<T>) {
      if (!value) {
        Detail::ReportNullListValue();
        return nullptr;
      }
    }
    Node* node = NodePool().Get();
    node->Value = std::move(value);
    node->linkedList = this;
    node->previous = lastNode;
    (lastNode ? lastNode->next : firstNode) = node;
    lastNode = node;
    ++count;
    if (buckets.empty()) return node;
    static_cast<size_t>(count) > buckets.size() ? BuildLookup() : AddToLookup(node);
    return node;
  }

  /// A node of another list, or one removed already, is logged and refused.
  void Remove(Node* node) {
    if (!node) return;
    if (node->linkedList != this) return Detail::ReportForeignListNode(node->linkedList != nullptr);
    (node->previous ? node->previous->next : firstNode) = node->next;
    (node->next ? node->next->previous : lastNode) = node->previous;
    if (node == loopNextNode) loopNextNode = node->next;
    if (!buckets.empty()) RemoveFromLookup(node);
    --count;
    Recycle(node);
  }
  void RemoveFirst() { Remove(firstNode); }
  void RemoveValue(const T& value) { Remove(FindValue(value)); }

  Node* FindValue(const T& value) {
    const bool isShort = count < kLookupFrom;
    if (!isShort) TryBuildLookupNodesDic();
    Node* node = isShort ? firstNode : Bucket(value);
    while (node && !(node->Value == value)) node = isShort ? node->next : node->nextInBucket;
    return node;
  }
  bool ContainsValue(const T& value) { return FindValue(value) != nullptr; }
  void TryBuildLookupNodesDic() {
    if (buckets.empty()) BuildLookup();
  }

  /// False when the list is empty or a walk is running. Prefer Walk, which ends the walk on an exception too.
  bool LoopBegin() {
    if (isLooping || !firstNode) return false;
    loopNextNode = firstNode;
    return isLooping = true;
  }
  /// A node appended during the walk is visited unless the old last one had been handed out already.
  Node* LoopNext() { return loopNextNode ? std::exchange(loopNextNode, loopNextNode->next) : nullptr; }
  void LoopEnd() {
    loopNextNode = nullptr;
    isLooping = false;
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
    Node* node = std::exchange(firstNode, nullptr);
    lastNode = nullptr;
    count = 0;
    buckets.clear();
    LoopEnd();
    for (Node* each = node; each; each = each->next) each->linkedList = nullptr;
    while (node) Recycle(std::exchange(node, node->next));
  }
  void clear() { Clear(); }  // the name ContainerPool calls

 private:
  /// Below this many values a plain walk beats hashing.
  static constexpr int kLookupFrom = 6;

  static ObjectPool<Node>& NodePool() {
    // Never destroyed: static lists give their nodes back at exit.
    static auto& pool = *new ObjectPool<Node>();
    return pool;
  }

  static void Recycle(Node* node) {
    // The value dies last, since its destructor may use this list.
    [[maybe_unused]] const Node old = std::exchange(*node, Node{});
    NodePool().Release(node);
  }

  // The lookup table chains through the nodes themselves, so keeping it up allocates nothing.
  Node*& Bucket(const T& value) {
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;  // spreads addresses, whose low bits are all alike
    return buckets[(std::hash<T>{}(value)*kGoldenRatio >> 32) & (buckets.size() - 1)];
  }
  void AddToLookup(Node* node) { node->nextInBucket = std::exchange(Bucket(node->Value), node); }
  void RemoveFromLookup(Node* node) {
    Node** link = &Bucket(node->Value);
    while (*link != node) link = &(*link)->nextInBucket;
    *link = node->nextInBucket;
  }
  void BuildLookup() {
    buckets.assign(std::bit_ceil(static_cast<size_t>(count + kLookupFrom)), nullptr);
    for (Node* node = firstNode; node; node = node->next) AddToLookup(node);
  }

  Node* firstNode = nullptr;
  Node* lastNode = nullptr;
  Node* loopNextNode = nullptr;
  std::vector<Node*> buckets;  ///< Empty until the first lookup in a long list.
  int count = 0;
  bool isLooping = false;
};

template <class T>
using RLinkedListPool = ContainerPool<RLinkedList<T>>;

}  // namespace Quorvel
