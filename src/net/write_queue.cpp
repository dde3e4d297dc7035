/*
 * Gathers framed bodies into batches for sending; a buffer given back through Recycle can become
 * the storage of a later batch.
 */
#include "net/write_queue.h"

#include "net/framing.h"

namespace Quorvel {

void WriteQueue::Push(Engine::ByteSpan body) {
  // The eleventh body in a row opens a second group.
  if (groups.empty() || groups.back().totalMessageCount == kSendMsgCountPerFrame) {
    groups.emplace_back();
    if (!pool.empty()) {
      groups.back().frames = std::move(pool.back());
      pool.pop_back();
    }
  }
  AppendFrame(groups.back().frames, body);
  ++groups.back().totalMessageCount;
}

Engine::Bytes WriteQueue::PopGroup() {
  Engine::Bytes frames = std::move(groups.front().frames);
  groups.pop_front();
  return frames;
}

Engine::Bytes WriteQueue::PopAll() {
  Engine::Bytes all;
  for (const WriteMessageGroup& group : groups) all.insert(all.end(), group.frames.begin(), group.frames.end());
  // The buffers of these groups skip the pool, which only Recycle fills.
  groups.clear();
  return all;
}

void WriteQueue::Recycle(Engine::Bytes sent) {
  sent.clear();
  if (pool.size() < kPoolSize) pool.push_back(std::move(sent));
}

}  // namespace Quorvel
