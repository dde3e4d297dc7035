#pragma once

#include <deque>
#include <vector>

#include "platform/io/bytes.h"

namespace Quorvel {

/// Frames that go out in one send, back to back.
struct WriteMessageGroup {
  Engine::Bytes frames;
  int totalMessageCount = 0;
};

/// The frames that wait for a TCP connection, in groups. The storage of sent groups is used again.
class WriteQueue {
 public:
  static constexpr int kSendMsgCountPerFrame = 10;

  bool Empty() const { return groups_.empty(); }
  void Push(Engine::ByteSpan body);
  /// The frames of the oldest group; there must be one.
  Engine::Bytes PopGroup();
  Engine::Bytes PopAll();
  void Recycle(Engine::Bytes sent);

 private:
  static constexpr size_t kPoolSize = 2;

  std::deque<WriteMessageGroup> groups_;
  std::vector<Engine::Bytes> pool_;
};

}  // namespace Quorvel
