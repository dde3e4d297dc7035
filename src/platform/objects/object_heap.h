#pragma once

#include <cstddef>
#include <cstdint>

/// Where objects live. Those of one size are carved in turn from runs of their own, and the runs from blocks that the
/// system may back with large pages, so that a walk over a thousand objects of one kind stays on few lines and pages
/// instead of following them across everything that was allocated in between. Freed memory goes back to its size and
/// is reused, never to the system. Main thread only, like objects.
///
/// Larger objects use the global heap, and so does every object in a build with the address sanitizer, which must see
/// each life begin and end to catch a use after it.
namespace Engine::ObjectHeap {

/// The largest object that the heap serves itself, and the alignment that every cell has.
inline constexpr size_t kLargest = 1024;
inline constexpr size_t kAlignment = 16;

/// Whether the heap serves objects at all: not under the address sanitizer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kGroups = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kGroups = false;
#else
inline constexpr bool kGroups = true;
#endif
#else
inline constexpr bool kGroups = true;
#endif

/// Alignments up to that of every cell of the size come from the heap; larger ones from the global heap.
void* Allocate(size_t size, size_t alignment = kAlignment);
void Free(void* memory, size_t size, size_t alignment = kAlignment) noexcept;

/// Orders each size's freed cells by address, so that what is made next lies in turn as in fresh memory, however
/// the cells came back. For a point where most of what was made has gone, such as a change of scene.
void Tidy();

/// The allocations served from the object heap on this thread so far, for the counters that check a frame.
int64_t Allocations();

/// A base for what an object owns and reads each frame, such as a component's running state: it is made beside the
/// others of its size instead of wherever the global heap has room, which after a large scene is all over memory.
struct Placed {
  static void* operator new(size_t size) { return Allocate(size); }
  static void operator delete(void* memory, size_t size) noexcept { Free(memory, size); }
};

/// The same for the standard containers and for shared state (std::allocate_shared).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(size_t count) { return static_cast<T*>(Allocate(count * sizeof(T), alignof(T))); }
  void deallocate(T* memory, size_t count) noexcept { Free(memory, count * sizeof(T), alignof(T)); }
  template <class U>
  friend bool operator==(const Allocator&, const Allocator<U>&) {
    return true;
  }
};

}  // namespace Engine::ObjectHeap
