/*
 * Keeps pointers and handles as parallel arrays in one block, so whatever moves or replaces an
 * entry must treat both at the same index.
 */
#include "platform/objects/component_list.h"

#include <algorithm>

#include "platform/objects/component.h"
#include "platform/objects/object_heap.h"

namespace Engine {
namespace {

constexpr uint32_t kFirstCapacity = 4;
constexpr size_t kEntryBytes = sizeof(Component*) + sizeof(Handle);

}  // namespace

ComponentList::~ComponentList() {
  if (pointers_) ObjectHeap::Free(pointers_, capacity_ * kEntryBytes, alignof(Component*));
}

void ComponentList::Add(Component& component) {
  if (size_ == capacity_) Grow();
  pointers_[size_] = &component;
  Handles()[size_] = component.GetHandle();
  ++size_;
}

void ComponentList::ReplaceFirst(Component& component) {
  pointers_[0] = &component;
  Handles()[0] = component.GetHandle();
}

// Closes the gap in place and keeps the order: removing B from A, B, C copies C to index 1 and
// leaves size 2. An unlisted component changes nothing.
void ComponentList::Remove(const Component& component) {
  Handle* handles = Handles();
  uint32_t kept = 0;
  for (uint32_t i = 0; i < size_; ++i) {
    if (pointers_[i] == &component) continue;
    pointers_[kept] = pointers_[i];
    handles[kept] = handles[i];
    ++kept;
  }
  size_ = kept;
}

void ComponentList::Relist(const Component& component) {
  const auto found = std::find(pointers_, pointers_ + size_, &component);
  if (found != pointers_ + size_) Handles()[found - pointers_] = component.GetHandle();
}

void ComponentList::Grow() {
  // Capacities run 0, 4, 8, 16; the handles start right after the last pointer slot, used or not.
  const uint32_t capacity = capacity_ ? capacity_ * 2 : kFirstCapacity;
  auto** grown = static_cast<Component**>(ObjectHeap::Allocate(capacity * kEntryBytes, alignof(Component*)));
  auto* grownHandles = reinterpret_cast<Handle*>(grown + capacity);
  if (pointers_) {
    std::copy_n(pointers_, size_, grown);
    std::copy_n(Handles(), size_, grownHandles);
    ObjectHeap::Free(pointers_, capacity_ * kEntryBytes, alignof(Component*));
  }
  // Handles() is worked out from both fields, so they stay old until the copying and freeing are
  // done.
  pointers_ = grown;
  capacity_ = capacity;
}

}  // namespace Engine
