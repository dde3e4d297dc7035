#pragma once

#include "platform/io/bytes.h"

namespace Quorvel {

/// Raw access for code that hands bytes to a native interface.
class QuorvelUnsafeUtility {
 public:
  /// The address of the first byte; null for no array or an empty one.
  static uint8_t* Ptr(Bytes* bytes) { return bytes && !bytes->empty() ? bytes->data() : nullptr; }
  static const uint8_t* Ptr(const Bytes* bytes) { return bytes && !bytes->empty() ? bytes->data() : nullptr; }
};

}  // namespace Quorvel
