/*
 * Keeps one list of buffers that are in use or free, together with running byte totals. Allocation
 * takes the first free buffer of the exact size or creates one; release marks it free and either
 * destroys it at once or leaves it in the list. Delayed buffers are removed later, by the check
 * made in each update or by the call that destroys all unused ones. Each buffer's state decides
 * what may happen to it next, so the list, the states and the totals have to change together.
 */
#include "foundation/packs/shared_buffers.h"

#include <algorithm>
#include <array>

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using State = WebGLSharedBuffers::State;

constexpr size_t kMegabyte = 1024 * 1024;
constexpr float kDelaySeconds = 60;

constexpr size_t kClassCount = static_cast<size_t>(BufferSizeType::MaxCount);
// Indexed by BufferSizeType, like the class names below, so the order must follow that enum.
constexpr std::array<size_t, kClassCount> kStartingSizes = {0, 0, 3 * kMegabyte, 3 * kMegabyte, kMegabyte, kMegabyte};

constexpr std::array kClassNames = {"Dynamic",         "Zero",       "CompressBr", "ABDecompressBr",
                                    "LuaDecompressBr", "AssetBundle"};
constexpr std::array kStateNames = {"None", "Using", "Free", "Destroy"};
constexpr std::array kDestroyTypeNames = {"Immediate", "Delay", "DonotDestory"};

struct Pool {
  /// In use or free, oldest first.
  std::vector<SharedBufferPtr> buffers;
  std::array<size_t, kClassCount> classSizes = kStartingSizes;
  int64_t usingSize = 0;
  int64_t totalSize = 0;
  int64_t allocatedSize = 0;
  int64_t allocatedFixedSize = 0;
  // Where the next update looks. Removals can leave it past the end of the list, so it is checked
  // before use.
  size_t nextToCheck = 0;
  std::string history;
};

Pool& ThePool() {
  // Never destroyed: other statics give their buffers back at exit.
  static Pool& pool = *new Pool;
  return pool;
}

void Record(std::string_view line) { ThePool().history += fmt::format("[{}]{}\n", SRPTime::GetFrameTime(), line); }

void RecordEvent(std::string_view heading, const SharedBuffer& buffer) {
  if (!WebGLSharedBuffers::IsMemoryProfileOpen()) return;
  const Pool& pool = ThePool();
  Record(fmt::format("{}name={}, size={}m, using={}m, total={}m, allocated={}m", heading, buffer.name,
                     buffer.size / kMegabyte, pool.usingSize / kMegabyte, pool.totalSize / kMegabyte,
                     pool.allocatedSize / kMegabyte));
}

// The search ignores the size class: a free buffer made for one class serves another class, or an
// exact request, if the sizes are equal. Only a new buffer raises the total and allocated counts,
// while the bytes in use grow either way.
SharedBufferPtr HandOut(size_t size, BufferSizeType sizeType, std::string name) {
  Pool& pool = ThePool();
  const auto match = std::ranges::find_if(pool.buffers, [size](const SharedBufferPtr& buffer) {
    return buffer->state == State::Free && buffer->size == size;
  });
  const bool isReused = match != pool.buffers.end();
  const SharedBufferPtr buffer = isReused ? *match : std::make_shared<SharedBuffer>();
  // Done for reused buffers too, since their holders can reach the vector and may have changed its
  // size.
  buffer->bytes.resize(size);
  if (!isReused) {
    pool.buffers.push_back(buffer);
    pool.totalSize += size;
    pool.allocatedSize += size;
    if (sizeType != BufferSizeType::Dynamic && sizeType != BufferSizeType::Zero) pool.allocatedFixedSize += size;
  }
  buffer->name = std::move(name);
  buffer->sizeType = sizeType;
  buffer->state = State::Using;
  // The whole buffer counts as valid until its user sets a smaller length.
  buffer->size = buffer->length = size;
  pool.usingSize += size;
  RecordEvent(isReused ? "【复用】" : "【分配】", *buffer);
  return buffer;
}

// Takes the handle by value on purpose. Callers pass a reference to an element of the pool's own
// list, which the erase would overwrite or remove while the buffer is still needed for the log.
void DestroyBuffer(SharedBufferPtr buffer) {
  Pool& pool = ThePool();
  pool.totalSize -= buffer->size;
  buffer->state = State::Destroy;
  std::erase(pool.buffers, buffer);
  RecordEvent("【释放】 ", *buffer);
}

bool IsDelayed(const SharedBuffer& buffer) {
  return buffer.state == State::Free && buffer.disposeType == DestroyType::Delay;
}

}  // namespace

void WebGLSharedBuffers::Initialize() { ThePool().classSizes = kStartingSizes; }

void WebGLSharedBuffers::Update() {
  Pool& pool = ThePool();
  if (pool.buffers.empty()) return;
  if (pool.nextToCheck >= pool.buffers.size()) pool.nextToCheck = 0;
  const SharedBufferPtr& buffer = pool.buffers[pool.nextToCheck++];
  // A buffer released at second 100 goes at the first check made after second 160. Being reused
  // takes it out of the Free state, so the old release time no longer counts.
  if (IsDelayed(*buffer) && SRPTime::GetFrameTime() - buffer->lastReleaseTime > kDelaySeconds) DestroyBuffer(buffer);
}

void WebGLSharedBuffers::OnGameStop() {
  // The states must change before the pool is reset, as that drops its handles. None makes a later
  // Release return early; otherwise it would subtract the buffer's size from a total that has
  // started again at zero.
  for (const Handle& buffer : ThePool().buffers) {
    buffer->state = buffer->state == State::Using ? State::None : State::Destroy;
  }
  ThePool() = {};
}

SharedBufferPtr WebGLSharedBuffers::Allocate(size_t size, std::string name) {
  return HandOut(size, BufferSizeType::Dynamic, std::move(name));
}

SharedBufferPtr WebGLSharedBuffers::Allocate(BufferSizeType sizeType, std::string name) {
  return HandOut(GetBufferSize(sizeType), sizeType, std::move(name));
}

SharedBufferPtr WebGLSharedBuffers::Wrap(std::vector<uint8_t> bytes, std::string name) {
  // The pool counts this buffer with the size of its class, which starts at 0, so the wrapped
  // bytes do not appear in the totals.
  Handle buffer = Allocate(BufferSizeType::Zero, std::move(name));
  buffer->length = bytes.size();
  buffer->bytes = std::move(bytes);
  return buffer;
}

void WebGLSharedBuffers::Release(Handle buffer, DestroyType destroyType) {
  if (!buffer || buffer->state == State::None) return;
  if (buffer->state != State::Using) {
    return Engine::Log::Error("回收: BigBug!!!: 重复释放: {}, {}", buffer->name,
                              kStateNames[static_cast<size_t>(buffer->state)]);
  }
  buffer->state = State::Free;
  // Wrapped buffers go at once whatever the caller asks, because their recorded size says nothing
  // about the bytes they carry and reuse goes by that size.
  buffer->disposeType = buffer->sizeType == BufferSizeType::Zero ? DestroyType::Immediate : destroyType;
  buffer->lastReleaseTime = SRPTime::GetFrameTime();
  ThePool().usingSize -= buffer->size;
  RecordEvent("【回收】 ", *buffer);
  if (buffer->disposeType == DestroyType::Immediate) DestroyBuffer(std::move(buffer));
}

void WebGLSharedBuffers::DestroyAllUnused() {
  const std::vector<Handle>& buffers = ThePool().buffers;
  // Runs backwards because destroying a buffer shifts only those after it, which have been visited
  // already.
  for (size_t i = buffers.size(); i-- > 0;) {
    if (IsDelayed(*buffers[i])) DestroyBuffer(buffers[i]);
  }
}

size_t WebGLSharedBuffers::GetBufferSize(BufferSizeType sizeType) {
  return ThePool().classSizes.at(static_cast<size_t>(sizeType));
}

void WebGLSharedBuffers::SetBufferSize(BufferSizeType sizeType, size_t size) {
  const auto index = static_cast<size_t>(sizeType);
  // Asking for 5 MB raises a class of 3 MB to 5 MB, and asking for 2 MB then changes nothing.
  // Existing buffers keep their old size and are found only by requests for exactly that.
  ThePool().classSizes[index] = std::max(GetBufferSize(sizeType), size);
  if (IsMemoryProfileOpen())
    Record(fmt::format("【设置】 sizeType={}, size={}m", kClassNames[index], size / kMegabyte));
}

int64_t WebGLSharedBuffers::UsingBufferSize() { return ThePool().usingSize; }

int64_t WebGLSharedBuffers::TotalBufferSize() { return ThePool().totalSize; }

int64_t WebGLSharedBuffers::AllocatedSize() { return ThePool().allocatedSize; }

int64_t WebGLSharedBuffers::AllocatedFixedSize() { return ThePool().allocatedFixedSize; }

bool WebGLSharedBuffers::IsMemoryProfileOpen() {
  return ProfileHooks::listener && ProfileHooks::listener->IsMemoryProfileOpen();
}

void WebGLSharedBuffers::TryCompleteLoginLog() {
  if (!IsMemoryProfileOpen()) return;
  std::string inUse = "\n正在使用:\n";
  std::string pooled = "\n池中但未释放:\n";
  for (const Handle& buffer : ThePool().buffers) {
    const std::string entry = fmt::format("{}, {}m", buffer->name, buffer->size / kMegabyte);
    if (buffer->state == State::Using) {
      inUse += entry + "\n";
    } else {
      pooled += fmt::format("{}, {}\n", entry, kDestroyTypeNames[static_cast<size_t>(buffer->disposeType)]);
    }
  }
  // The history is not cleared here, so a later call hands over the same lines again with the
  // newer ones.
  ProfileHooks::listener->AddMemoryLog(ThePool().history + inUse + pooled);
}

}  // namespace Quorvel
