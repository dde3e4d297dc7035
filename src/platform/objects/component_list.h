#pragma once

#include <cstdint>
#include <span>

#include "platform/objects/object.h"

namespace Engine {

class Component;

/// A scene object's components in the order added, each with the handle of its life beside it. A walk that gathers
/// the components of a whole subtree for their hooks takes the handles from here, where it reads the list anyway,
/// instead of from each component's own first line.
///
/// One block from the object heap holds the pointers and then the handles: four components, the most an object
/// usually has, fill one line.
class ComponentList {
 public:
  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList();

  std::span<Component* const> Pointers() const { return {pointers_, size_}; }
  /// The handle that the component at `index` had when listed or last recycled.
  Handle HandleAt(size_t index) const { return Handles()[index]; }
  size_t Size() const { return size_; }

  void Add(Component& component);
  /// Puts `component` in the first place, the transform's, in place of what was there.
  void ReplaceFirst(Component& component);
  void Remove(const Component& component);
  /// Takes the component's handle again after it started a new life.
  void Relist(const Component& component);

 private:
  Handle* Handles() const { return reinterpret_cast<Handle*>(pointers_ + capacity_); }
  void Grow();

  Component** pointers_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace Engine
