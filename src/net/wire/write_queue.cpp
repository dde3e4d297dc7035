/*
 * Packs frames into groups of up to ten, popped oldest first, and reuses returned buffers for
 * later groups through a small pool.
 */
#include "net/wire/write_queue.h"

#include "net/wire/framing.h"

namespace Quorvel {

void WriteQueue::Push(Engine::ByteSpan body) {
  // With 25 pushes and no pop, the groups hold 10, 10 and 5 frames.
  if (groups_.empty() || groups_.back().totalMessageCount == kSendMsgCountPerFrame) {
    groups_.emplace_back();
    if (!pool_.empty()) {
      groups_.back().frames = std::move(pool_.back());
      pool_.pop_back();
    }
  }
  AppendFrame(groups_.back().frames, body);
  ++groups_.back().totalMessageCount;
}

Engine::Bytes WriteQueue::PopGroup() {
  Engine::Bytes frames = std::move(groups_.front().frames);
  groups_.pop_front();
  return frames;
}

Engine::Bytes WriteQueue::PopAll() {
  Engine::Bytes all;
  for (const WriteMessageGroup& group : groups_) all.insert(all.end(), group.frames.begin(), group.frames.end());
  groups_.clear();
  return all;
}

void WriteQueue::Recycle(Engine::Bytes sent) {
  // Drops the contents but keeps the capacity, which the pool is for.
  sent.clear();
  if (pool_.size() < kPoolSize) pool_.push_back(std::move(sent));
}

}  // namespace Quorvel
