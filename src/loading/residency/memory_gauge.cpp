/*
 * Adds up the memory held by the heap, shared buffers and live objects, and gives back what is
 * idle.
 */
#include "loading/residency/memory_gauge.h"

#include <malloc.h>

#include "foundation/packs/shared_buffers.h"
#include "platform/assets/archive/archive.h"

namespace Quorvel {

int64_t MemoryGauge::ReservedBytes() {
  if (reservedBytes) return reservedBytes();

  // A typical scene object or component, with the lists it holds.
  constexpr int64_t kBytesPerObject = 256;
  int64_t bytes = HeapBytes() + WebGLSharedBuffers::TotalBufferSize();
  ObjectTable::ForEach(Object::kType, [&bytes](Object& object) {
    bytes += &object.GetType() == &Archive::kType ? static_cast<Archive&>(object).ByteSize() : kBytesPerObject;
  });
  return bytes;
}

void MemoryGauge::UnloadUnusedAssets() {
  WebGLSharedBuffers::DestroyAllUnused();
  // Comes after the buffers are destroyed, so that pages they leave free can be returned too.
  malloc_trim(0);
}

}  // namespace Quorvel
