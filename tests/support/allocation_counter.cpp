/*
 * Replaces the global operator new and delete so that allocations can be counted per thread. The
 * throwing and array forms all end in one of two nothrow forms, plain or aligned, which alone
 * raise the count, so one allocation counts once. Total adds the object heap's own number, and a
 * counter reports the difference from its start.
 */
#include "tests/support/allocation_counter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/objects/object_heap.h"

namespace {

// Only ever goes up; freeing does not lower it. One per thread, so work on other threads does not
// disturb a measurement.
thread_local int64_t allocations = 0;

}  // namespace

int64_t Engine::AllocationCounter::Total() { return allocations + ObjectHeap::Allocations(); }

// Only the programs that use the counter link these. A sanitizer brings its own of every form, so all are replaced.

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  // A request for 0 bytes asks for 1, since malloc(0) may return null, which would look like a
  // failure.
  return std::malloc(size > 0 ? size : 1);
}

void* operator new(size_t size) {
  void* block = operator new(size, std::nothrow);
  return block ? block : throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// The forms for over-aligned types, which a few cache-aligned engine objects use.
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  ++allocations;
  const auto align = static_cast<size_t>(alignment);
  // Rounds the size up to a multiple of the alignment: 20 bytes at 16 become 32, and 0 bytes
  // become 16.
  return std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align);
}

void* operator new(size_t size, std::align_val_t alignment) {
  void* block = operator new(size, alignment, std::nothrow);
  return block ? block : throw std::bad_alloc();
}

void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}
// Memory from malloc and from aligned_alloc is both given back with free, so the delete forms need
// neither size nor alignment.
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
