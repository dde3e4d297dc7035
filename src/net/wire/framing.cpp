/*
 * Puts length prefixes on outgoing bodies and finds the frame boundaries in incoming bytes.
 * WriteBuffer appends and scans; PeekBuffer and ConsumeBuffer then work from the front of the same
 * storage.
 */
#include "net/wire/framing.h"

namespace Quorvel {
namespace {

using Engine::ByteReader;
using Engine::ByteSpan;

constexpr size_t kSceneIdOffset = 4;

// 8 bytes for a scene change, whose id is read at offset 4; 2 for the others, so an empty body
// fails too.
size_t ShortestBody(uint16_t messageId) {
  return messageId == kSceneChangeMsgId ? kSceneIdOffset + sizeof(int32_t) : sizeof(messageId);
}

}  // namespace

void AppendFrame(Engine::Bytes& stream, ByteSpan body) {
  // Low byte first: a body of 300 bytes gets the prefix 2C 01 00 00.
  for (size_t i = 0; i < kFramePrefixSize; ++i) stream.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
  stream.insert(stream.end(), body.begin(), body.end());
}

int32_t AnnouncedSceneId(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(kSceneIdOffset);
  return reader.Int32();
}

Engine::Result<> ReceiveBuffer::WriteBuffer(ByteSpan bytes) {
  if (health_) {
    stream_.Append(bytes);
    health_ = ProcessReadBuffer();
  }
  return health_;
}

Engine::Result<> ReceiveBuffer::ProcessReadBuffer() {
  ByteReader unframed(stream_.Payload().subspan(framedSize_));
  while (unframed.Remaining() >= kFramePrefixSize) {
    const size_t length = unframed.UInt32();
    if (length > maxBodySize_) return Engine::Fail("a body of {} bytes is over the limit of {}", length, maxBodySize_);
    // framedSize_ has not moved past this frame, so the next write reads its prefix again.
    if (length > unframed.Remaining()) break;
    const uint16_t id = MessageId(unframed.Take(length));
    if (length < ShortestBody(id)) return Engine::Fail("a body of {} bytes is too short for its id", length);
    framedSize_ += kFramePrefixSize + length;
    ++messageCount_;
  }
  return {};
}

ByteSpan ReceiveBuffer::PeekBuffer() const {
  ByteReader frame(stream_.Payload());
  return frame.Take(frame.UInt32());
}

void ReceiveBuffer::ConsumeBuffer() {
  const size_t frameSize = kFramePrefixSize + PeekBuffer().size();
  stream_.Consume(frameSize);
  // Counted from the payload's start, which Consume has just moved.
  framedSize_ -= frameSize;
  --messageCount_;
}

}  // namespace Quorvel
