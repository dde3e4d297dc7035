/*
 * Puts a length prefix before each outgoing body and finds the bodies again in the received
 * stream. WriteBuffer appends bytes and has ProcessReadBuffer count the complete frames in
 * framedSize and messageCount; PeekBuffer and ConsumeBuffer then take them from the front.
 */
#include "net/framing.h"

namespace Quorvel {
namespace {

using Engine::ByteReader;
using Engine::ByteSpan;

constexpr size_t kSceneIdOffset = 4;

// A scene change needs 4 + 4 = 8 bytes, so that AnnouncedSceneId can read its id; any other body
// needs just the 2 bytes of the message id.
size_t ShortestBody(uint16_t messageId) {
  return messageId == kSceneChangeMsgId ? kSceneIdOffset + sizeof(int32_t) : sizeof(messageId);
}

}  // namespace

void AppendFrame(Engine::Bytes& stream, ByteSpan body) {
  // Lowest byte first: a body of 300 bytes gets the prefix 2C 01 followed by zeros.
  for (size_t i = 0; i < kFramePrefixSize; ++i) stream.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
  stream.insert(stream.end(), body.begin(), body.end());
}

int32_t AnnouncedSceneId(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(kSceneIdOffset);
  return reader.Int32();
}

Engine::Result<> ReceiveBuffer::WriteBuffer(ByteSpan bytes) {
  // The first failure sticks: later bytes are ignored and the same error is returned.
  if (health) {
    stream.Append(bytes);
    health = ProcessReadBuffer();
  }
  return health;
}

Engine::Result<> ReceiveBuffer::ProcessReadBuffer() {
  // Starts behind the frames already counted, so none is counted twice.
  ByteReader unframed(stream.Payload().subspan(framedSize));
  while (unframed.Remaining() >= kFramePrefixSize) {
    const size_t length = unframed.UInt32();
    if (length > maxBodySize) return Engine::Fail("a body of {} bytes is over the limit of {}", length, maxBodySize);
    // An incomplete frame leaves framedSize alone, so its prefix is read again when more bytes
    // arrive.
    if (length > unframed.Remaining()) break;
    const uint16_t id = MessageId(unframed.Take(length));
    if (length < ShortestBody(id)) return Engine::Fail("a body of {} bytes is too short for its id", length);
    framedSize += kFramePrefixSize + length;
    ++messageCount;
  }
  return {};
}

// Needs a complete frame at the front, that is, messageCount above zero.
ByteSpan ReceiveBuffer::PeekBuffer() const {
  ByteReader frame(stream.Payload());
  return frame.Take(frame.UInt32());
}

void ReceiveBuffer::ConsumeBuffer() {
  const size_t frameSize = kFramePrefixSize + PeekBuffer().size();
  stream.Consume(frameSize);
  framedSize -= frameSize;
  --messageCount;
}

}  // namespace Quorvel
