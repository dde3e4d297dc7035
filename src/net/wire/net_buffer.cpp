#include "net/wire/net_buffer.h"

#include <algorithm>

namespace Quorvel {

void NetBuffer::Append(Engine::ByteSpan bytes) {
  Prepare(bytes.size());
  std::ranges::copy(bytes, buffer_.data() + writePos_);
  writePos_ += bytes.size();
}

void NetBuffer::Consume(size_t length) {
  readPos_ += length;
  if (readPos_ >= writePos_) readPos_ = writePos_ = 0;
}

void NetBuffer::Prepare(size_t length) {
  if (length <= buffer_.size() - writePos_) return;
  const size_t live = writePos_ - readPos_;
  std::shift_left(buffer_.data(), buffer_.data() + writePos_, static_cast<ptrdiff_t>(readPos_));
  readPos_ = 0;
  writePos_ = live;
  // A buffer left more than half full would soon be moved again, so that one grows too.
  if (live + length > buffer_.size() || live > buffer_.size() / 2) {
    buffer_.resize(std::max(2 * buffer_.size(), live + length));
  }
}

}  // namespace Quorvel
