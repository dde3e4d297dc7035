#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quorvel {

/// Pools the large byte arrays that downloading and unpacking need over and over. Buffers are reused by exact size;
/// the size classes make frequent requests equal. Main thread only.
class WebGLSharedBuffers {
 public:
  enum class State { None = 0, Using = 1, Free = 2, Destroy = 3 };

  enum class BufferSizeType {
    Dynamic = 0,          ///< Exactly the size asked for.
    Zero = 1,             ///< Wraps bytes that came from elsewhere; never pooled.
    CompressBr = 2,       ///< A pack as it was downloaded.
    ABDecompressBr = 3,   ///< The payload of a bundle pack or an entity data blob.
    LuaDecompressBr = 4,  ///< The payload of a script pack.
    AssetBundle = 5,      ///< One bundle cut out of a pack.
    MaxCount = 6,
  };

  enum class DestroyType {
    Immediate = 0,
    Delay = 1,         ///< Kept for reuse for a minute.
    DonotDestory = 2,  ///< Kept for reuse until the game stops.
  };

  /// Whoever holds it last releases it, exactly once, and leaves its bytes alone afterwards.
  struct SharedBuffer {
    std::string name;
    std::vector<uint8_t> bytes;
    /// The size it was allocated with.
    size_t size = 0;
    BufferSizeType sizeType = BufferSizeType::Dynamic;
    State state = State::None;
    DestroyType disposeType = DestroyType::Immediate;
    float lastReleaseTime = 0;
    /// How many of the bytes are valid. Users set it.
    size_t length = 0;

    /// The valid bytes.
    std::span<uint8_t> Span() { return {bytes.data(), length < bytes.size() ? length : bytes.size()}; }
    std::span<const uint8_t> Span() const { return const_cast<SharedBuffer*>(this)->Span(); }
  };
  using Handle = std::shared_ptr<SharedBuffer>;

  /// Sets the size classes to their starting sizes.
  static void Initialize();
  /// Looks at one buffer a frame and destroys it if its delay is over.
  static void Update();
  /// Forgets every buffer. Those still in use stay valid for their holders, whose Release then does nothing.
  static void OnGameStop();

  /// A reused buffer still holds its old bytes.
  static Handle Allocate(size_t size, std::string name);
  static Handle Allocate(BufferSizeType sizeType, std::string name);
  /// A buffer of class Zero that takes over `bytes`.
  static Handle Wrap(std::vector<uint8_t> bytes, std::string name);
  /// Ignores null; logs a second release.
  static void Release(Handle buffer, DestroyType destroyType);
  /// Destroys the free buffers that were released with Delay.
  static void DestroyAllUnused();

  static size_t GetBufferSize(BufferSizeType sizeType);
  /// A class only ever grows.
  static void SetBufferSize(BufferSizeType sizeType, size_t size);

  /// Bytes in use; in use or free; and newly created since the last game stop.
  static int64_t UsingBufferSize();
  static int64_t TotalBufferSize();
  static int64_t AllocatedSize();
  /// The part of that of buffers made by a size class rather than for an exact size.
  static int64_t AllocatedFixedSize();

  static bool IsMemoryProfileOpen();
  /// Hands the history of allocations, kept while the memory profile is open, to that profile.
  static void TryCompleteLoginLog();
};

using SharedBuffer = WebGLSharedBuffers::SharedBuffer;
using SharedBufferPtr = WebGLSharedBuffers::Handle;
using BufferSizeType = WebGLSharedBuffers::BufferSizeType;
using DestroyType = WebGLSharedBuffers::DestroyType;

}  // namespace Quorvel
