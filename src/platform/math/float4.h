#pragma once

#include <cstdint>
#include <cstring>

namespace Engine {

/// Four numbers handled at once in one register, where the compiler offers it: a rotation, a colour, a region's four
/// corners, or four curves evaluated together.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

/// Four floats read from and written to memory of any alignment.
inline Float4 Load4(const float* values) {
  Float4 loaded;
  std::memcpy(&loaded, values, sizeof(loaded));
  return loaded;
}

inline void Store4(void* to, Float4 values) { std::memcpy(to, &values, sizeof(values)); }

}  // namespace Engine
