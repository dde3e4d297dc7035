#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/objects/object_heap.h"

namespace Engine {

class Fields;
class Object;

/// The run-time description of a class. There is one for each, so its address is the class's identity.
struct Type {
  std::string_view name;
  const Type* base;
  Object* (*create)();  ///< Gives null for a class that is abstract or needs arguments.

  bool IsA(const Type& other) const {
    for (const Type* type = this; type; type = type->base) {
      if (type == &other) return true;
    }
    return false;
  }
};

/// Opens the body of every class derived from Object. What follows it is private.
#define ENGINE_OBJECT(Class, Base)                                                               \
 public:                                                                                         \
  using Super = Base;                                                                            \
  static constexpr ::Engine::Type kType{#Class, &Base::kType, &::Engine::Detail::Create<Class>}; \
  const ::Engine::Type& GetType() const override { return kType; }                               \
                                                                                                 \
 private:                                                                                        \
  static_assert(true)

/// One life of one object: its slot in the object table and the slot's generation at the time. Zero is nobody.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;

  Object* Resolve() const;
  uint64_t Key() const { return uint64_t{generation} << 32 | index; }
  friend auto operator<=>(const Handle&, const Handle&) = default;
};

namespace Detail {

struct Slot {
  Object* object;
  uint32_t generation;
  uint32_t nextFree;
};
extern Slot* slots;

template <class T>
Object* Create();
[[noreturn]] void ThrowNullReference(const Type& type);

}  // namespace Detail

/// The base of everything that others refer to by handle. Main thread only.
///
/// An object made by New belongs to the engine until Destroy. One that is a member or lives in a pool belongs to its
/// holder, who calls Recycle when a life ends.
class Object {
 public:
  static constexpr Type kType{"Object", nullptr, &Detail::Create<Object>};

  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Every object that is made on its own comes from the object heap, where those of one size lie together.
  static void* operator new(size_t size) { return ObjectHeap::Allocate(size); }
  static void operator delete(void* memory, size_t size) noexcept { ObjectHeap::Free(memory, size); }
  static void* operator new(size_t size, std::align_val_t alignment) {
    return ObjectHeap::Allocate(size, static_cast<size_t>(alignment));
  }
  static void operator delete(void* memory, size_t size, std::align_val_t alignment) noexcept {
    ObjectHeap::Free(memory, size, static_cast<size_t>(alignment));
  }

  virtual const Type& GetType() const { return kType; }
  bool IsA(const Type& type) const { return GetType().IsA(type); }

  Handle GetHandle() const { return handle_; }
  /// Above zero, and different for every life of every object.
  int32_t InstanceId() const { return instanceId_; }
  /// True from the moment that destruction begins. Only a raw pointer can still see the object once it has ended.
  bool IsDestroyed() const { return destroyed_; }

  /// Starts a new life: every handle made so far, in scripts too, reads as null.
  void Recycle();
  /// Advances whenever any object starts a new life, so that handles gathered earlier are known to be as they were.
  static uint64_t RecycleEpoch() { return recycleEpoch_; }

  /// Empty for the kinds of object that have no name.
  virtual const std::string& Name() const;
  virtual void SetName(std::string_view) {}

  /// Lists the stored fields, for archives, cloning and the packer.
  virtual void Describe(Fields&) {}
  /// The stored fields have been filled in, and so have those of everything that was read together with this object.
  virtual void OnLoaded() {}

  /// Sets the stored fields of `copy` to those of `original`, both of one kind, as a round trip through the binary
  /// form would.
  using FieldCopy = void (*)(const Object& original, Object& copy);
  /// A copy of this kind's stored fields for cloning, cheaper than the round trip, or null for the kinds that are
  /// cloned through the binary form. Only for fields that hold no reference into the tree being cloned, and only for
  /// exactly the kind that gives it: a kind derived from it may store more.
  virtual FieldCopy OwnFieldCopy() const { return nullptr; }

 protected:
  /// The last call that the object gets. Handles to it still work.
  virtual void OnDestroy() {}

 private:
  friend class ObjectTable;

  static inline uint64_t recycleEpoch_ = 0;

  /// Lets scene objects and components wrap OnDestroy in their own tear-down.
  virtual void TearDown() { OnDestroy(); }
  /// Called by Recycle once the new handle is in place, for what keeps a copy of it.
  virtual void OnNewLife() {}

  Handle handle_;
  int32_t instanceId_;
  bool engineOwned_ = false;
  bool destroyed_ = false;
};

inline Object* Handle::Resolve() const {
  const Detail::Slot& slot = Detail::slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

/// Refers to an object without keeping it alive. Reads as null once the target is destroyed or recycled, but keeps its
/// identity, so it still works as a map key. Going through a null one throws. T may be incomplete where a Ref is held.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->GetHandle() : Handle{}) {}
  template <class Derived>
  requires(!std::is_same_v<Derived, T> && std::is_convertible_v<Derived*, T*>) Ref(Ref<Derived> other)
      : handle_(other.GetHandle()) {}

  T* Get() const { return static_cast<T*>(handle_.Resolve()); }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* object = Get();
    if (!object) Detail::ThrowNullReference(T::kType);
    return *object;
  }
  explicit operator bool() const { return handle_.Resolve() != nullptr; }

  Handle GetHandle() const { return handle_; }
  /// Whether it was given a target, dead by now or not.
  bool IsSet() const { return handle_.index != 0; }

  friend bool operator==(Ref a, Ref b) { return a.handle_ == b.handle_; }
  friend bool operator==(Ref a, const T* b) { return a.Get() == b; }
  friend bool operator==(Ref a, std::nullptr_t) { return !a; }
  friend bool operator<(Ref a, Ref b) { return a.handle_ < b.handle_; }

 private:
  Handle handle_;
};

/// The object as a T, or null if it is something else or null.
template <class T>
T* Cast(Object* object) {
  return object && object->IsA(T::kType) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* Cast(const Object* object) {
  return Cast<T>(const_cast<Object*>(object));
}

/// The table behind all handles, and the owner of the objects that New makes.
class ObjectTable {
 public:
  static void Adopt(Object& object) { object.engineOwned_ = true; }
  static void Destroy(Object& object);

  /// Destroys what waits for the end of the frame, then frees the memory of all that is destroyed.
  static void Collect();
  /// Destroys and frees everything that the engine owns, for shutdown.
  static void DestroyAll();

  /// Puts the free handles and the object heap's free cells in the order of their addresses, so that the objects made
  /// next lie together as in fresh memory, in whatever order those before them went.
  static void Tidy();

  /// Live objects of a type or of types derived from it. Both walk the whole table.
  static size_t Count(const Type& type = Object::kType);
  static void ForEach(const Type& type, const std::function<void(Object&)>& visit);
};

/// Makes an object that lives until it is passed to Destroy. Components are made by SceneObject::AddComponent.
template <class T, class... Args>
T* New(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  ObjectTable::Adopt(*object);
  return object;
}

/// Destroys at the end of the frame. Null and repeated calls are harmless.
void Destroy(Object* object);
/// Destroys now. The memory stays until the end of the frame, so callers further up the stack are safe.
void DestroyImmediate(Object* object);

template <class T>
void Destroy(Ref<T> object) {
  Destroy(object.GetHandle().Resolve());
}
template <class T>
void DestroyImmediate(Ref<T> object) {
  DestroyImmediate(object.GetHandle().Resolve());
}

template <class T>
Object* Detail::Create() {
  if constexpr (std::is_default_constructible_v<T>) {
    return New<T>();
  } else {
    return nullptr;
  }
}

}  // namespace Engine

namespace Quorvel {
using namespace Engine;
}
namespace Velmora {
using namespace Engine;
}

template <class T>
struct std::hash<Engine::Ref<T>> {
  size_t operator()(Engine::Ref<T> ref) const noexcept { return ref.GetHandle().Key(); }
};
