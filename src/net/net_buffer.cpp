#include "net/net_buffer.h"

#include <algorithm>

namespace Quorvel {

void NetBuffer::Append(Engine::ByteSpan bytes) {
  Prepare(bytes.size());
  std::ranges::copy(bytes, buffer.data() + writePos);
  writePos += bytes.size();
}

void NetBuffer::Consume(size_t length) {
  readPos += length;
  if (readPos >= writePos) readPos = writePos = 0;
}

void NetBuffer::Prepare(size_t length) {
  if (length <= buffer.size() - writePos) return;
  const size_t live = writePos - readPos;
  std::shift_left(buffer.data(), buffer.data() + writePos, static_cast<ptrdiff_t>(readPos));
  readPos = 0;
  writePos = live;
  // A buffer left more than half full would soon be moved again, so that one grows too.
  if (live + length > buffer.size() || live > buffer.size() / 2) {
    buffer.resize(std::max(2 * buffer.size(), live + length));
  }
}

}  // namespace Quorvel
