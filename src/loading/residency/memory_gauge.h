#pragma once

#include <cstdint>
#include <functional>

namespace Quorvel {

/// How much memory the client holds. It adds up the client's own holdings rather than asking the system, whose figure
/// would include a software graphics driver. Textures and meshes are left to WebGLMemory::graphicMem.
class MemoryGauge {
 public:
  /// Open archives, shared buffers, live objects and the script heap.
  static int64_t ReservedBytes();
  static int64_t HeapBytes() { return scriptHeapBytes ? scriptHeapBytes() : 0; }

  /// Frees idle buffers and returns free pages to the system. Assets belong to the pools, which count their users.
  static void UnloadUnusedAssets();

  /// Filled by the script host.
  static inline std::function<int64_t()> scriptHeapBytes;
  /// Replaces the sum, for a host that has a figure of its own.
  static inline std::function<int64_t()> reservedBytes;
};

}  // namespace Quorvel
