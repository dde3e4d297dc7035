#pragma once

#include <cstddef>
#include <cstdint>

#include "net/wire/net_buffer.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"

// On both transports and in both directions, a frame is a little-endian uint32 length followed by a body of that many
// bytes. A body starts with a uint16 message id; the rest of it belongs to the scripts.
namespace Quorvel {

constexpr size_t kFramePrefixSize = sizeof(uint32_t);
/// The server sends the player to another scene. The only message whose content the client reads.
constexpr uint16_t kSceneChangeMsgId = 1100;

void AppendFrame(Engine::Bytes& stream, Engine::ByteSpan body);

/// 0 for a body too short to have one.
inline uint16_t MessageId(Engine::ByteSpan body) { return Engine::ByteReader(body).UInt16(); }
/// The scene that a scene change names.
int32_t AnnouncedSceneId(Engine::ByteSpan body);

/// Splits a received stream, cut anywhere, into bodies, and queues them where they lie.
class ReceiveBuffer {
 public:
  explicit ReceiveBuffer(size_t maxBodySize) : maxBodySize_(maxBodySize) {}

  /// Fails at a frame that is too long, or too short for what the client reads from it. The stream cannot be trusted
  /// from there on and takes no more; the bodies before that frame stay queued.
  Engine::Result<> WriteBuffer(Engine::ByteSpan bytes);

  size_t MessageCount() const { return messageCount_; }
  /// The oldest body; there must be one. It stays valid until the next WriteBuffer, also once it is consumed.
  Engine::ByteSpan PeekBuffer() const;
  void ConsumeBuffer();

  size_t Capacity() const { return stream_.Capacity(); }

 private:
  static constexpr size_t kDefaultBufferSize = 2 << 20;

  Engine::Result<> ProcessReadBuffer();

  const size_t maxBodySize_;
  NetBuffer stream_{kDefaultBufferSize};
  size_t messageCount_ = 0;
  size_t framedSize_ = 0;  ///< How much of the stream the queued frames take up.
  Engine::Result<> health_;
};

}  // namespace Quorvel
