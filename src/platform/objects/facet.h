#pragma once

#include "platform/objects/object.h"

namespace Engine {

/// A handle to an object that is seen through one of its other bases. Reads as null once the object is gone.
template <class Interface>
class Facet {
 public:
  Facet() = default;
  Facet(Object& owner, Interface& face) : owner_(owner.GetHandle()), face_(&face) {}
  template <class T>
  requires std::is_base_of_v<Object, T> && std::is_base_of_v<Interface, T> Facet(T* object) {
    if (object) *this = Facet(*object, *object);
  }

  Interface* Get() const { return owner_.Resolve() ? face_ : nullptr; }
  Object* Owner() const { return owner_.Resolve(); }
  /// Going through a null one throws.
  Interface& operator*() const {
    if (!owner_.Resolve()) Detail::ThrowNullReference(Object::kType);
    return *face_;
  }
  Interface* operator->() const { return &**this; }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Facet&, const Facet&) = default;

 private:
  Handle owner_;
  Interface* face_ = nullptr;
};

}  // namespace Engine
