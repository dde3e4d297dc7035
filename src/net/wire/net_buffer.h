#pragma once

#include <cstddef>

#include "platform/io/bytes.h"

namespace Quorvel {

/// A window of bytes that is filled at its end and consumed from its start. It grows as needed and never shrinks.
class NetBuffer {
 public:
  explicit NetBuffer(size_t capacity) : buffer_(capacity) {}

  /// The bytes not yet consumed. They stay where they are, consumed or not, until the next Append.
  Engine::ByteSpan Payload() const { return {buffer_.data() + readPos_, writePos_ - readPos_}; }
  size_t Capacity() const { return buffer_.size(); }

  void Append(Engine::ByteSpan bytes);
  void Consume(size_t length);

 private:
  /// Makes room for `length` bytes after the payload.
  void Prepare(size_t length);

  Engine::Bytes buffer_;
  size_t readPos_ = 0;
  size_t writePos_ = 0;
};

}  // namespace Quorvel
