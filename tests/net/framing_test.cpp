/*
 * Checks the receive buffer and the write queue without a network: messages come out whole and in
 * order wherever the writes are cut, a lasting backlog does not enlarge the buffer, and queued
 * frames leave ten at a time.
 */
#include "net/wire/framing.h"

#include <gtest/gtest.h>

#include "net/wire/write_queue.h"

namespace Quorvel {
namespace {

using namespace Engine;

TEST(Framing, SplitsHandWrittenBytesCutAnywhere) {
  // Lengths are little-endian: 8 bytes holding id 0x044C (1100), two filler bytes and scene 7,
  // then a body of 2 bytes, then three bytes of an unfinished prefix, which must not count as a
  // message.
  const Bytes stream = {8, 0, 0, 0, 0x4C, 0x04, 9, 9, 7, 0, 0, 0, /**/ 2, 0, 0, 0, 1, 2, /**/ 3, 0, 0};
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    ReceiveBuffer buffer(8);
    ASSERT_TRUE(buffer.WriteBuffer(ByteSpan(stream).first(cut)));
    ASSERT_TRUE(buffer.WriteBuffer(ByteSpan(stream).subspan(cut)));
    ASSERT_EQ(buffer.MessageCount(), 2u) << cut;
    EXPECT_EQ(MessageId(buffer.PeekBuffer()), kSceneChangeMsgId);
    EXPECT_EQ(AnnouncedSceneId(buffer.PeekBuffer()), 7);
    buffer.ConsumeBuffer();
    EXPECT_EQ(ToBytes(buffer.PeekBuffer()), (Bytes{1, 2}));
  }
}

TEST(Framing, AStreamThatNeverDrainsDoesNotGrowTheBuffer) {
  ReceiveBuffer buffer(1 << 20);
  const size_t capacity = buffer.Capacity();
  Bytes pending;
  for (int sent = 0, read = 0; sent < 4000; ++sent) {
    // Always a backlog of ten, and a frame that lacks its last byte.
    AppendFrame(pending, Bytes(10'000, static_cast<uint8_t>(sent)));
    ASSERT_TRUE(buffer.WriteBuffer(ByteSpan(pending).first(pending.size() - 1)));
    // The byte held back starts the next write, so a frame is completed only by the write after
    // its own.
    pending.erase(pending.begin(), pending.end() - 1);
    for (; buffer.MessageCount() > 10; buffer.ConsumeBuffer()) {
      ASSERT_TRUE(ToBytes(buffer.PeekBuffer()) == Bytes(10'000, static_cast<uint8_t>(read++)));
    }
  }
  EXPECT_EQ(buffer.Capacity(), capacity);
}

TEST(Framing, QueuedFramesGoOutInGroupsOfTen) {
  WriteQueue queue;
  for (int i = 0; i < 24; ++i) queue.Push(AsBytes("id"));
  std::vector<size_t> counts;
  while (!queue.Empty()) counts.push_back(queue.PopGroup().size() / (kFramePrefixSize + 2));
  EXPECT_EQ(counts, (std::vector<size_t>{10, 10, 4}));
}

}  // namespace
}  // namespace Quorvel
