#include "platform/objects/object_heap.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Engine {
namespace {

constexpr size_t kGrain = ObjectHeap::kAlignment;
constexpr size_t kSizes = ObjectHeap::kLargest / kGrain;
constexpr size_t kRun = 64 * 1024;
constexpr size_t kBlock = 2 * 1024 * 1024;

struct FreeCell {
  FreeCell* next;
};

/// The cells of one size: those given back, then the rest of the current run.
struct Cells {
  FreeCell* free = nullptr;
  std::byte* next = nullptr;
  std::byte* end = nullptr;
  uint32_t runs = 0;
};

constexpr size_t kLine = 64;
constexpr size_t kLinesApart = 4;
constexpr size_t kPage = 4096;

/// Where a run's first cell starts. A cache finds a line's place by its address, so the same field of cells a
/// multiple of four lines long lies in one place of every four. A walk that touches one field of each cell, such as
/// posing bones, would then have only a quarter of the cache: a thousand posed actors outgrow an 8 MB cache that
/// would hold them three times over. The runs of such a size start one line further on in turn, which spreads the
/// field over all the places at the cost of at most three lines a run.
///
/// The runs of each size also start a line further into a page than those of the size below, at the cost of at most
/// a page a run. A tidy hands out the lowest cells first, so the first objects of each kind are the first cells of
/// their runs, and an object, its transform and its component list would otherwise all start at one place of a page.
/// A processor first matches a load to the stores still pending by that place alone, and took each read of one of
/// them as waiting for the writes to the others: moving the first object of a tree cost a tenth more while its
/// component list lay there too.
size_t Stagger(Cells& size, size_t index, size_t cellSize) {
  const size_t turn = cellSize % (kLine * kLinesApart) == 0 ? size.runs++ % kLinesApart : 0;
  return (index + turn) * kLine % kPage;
}

// Plain pointers that are never torn down, so that objects may still be freed while static objects end.
constinit Cells cells[kSizes]{};
constinit std::byte* blockNext = nullptr;
constinit std::byte* blockEnd = nullptr;
constinit thread_local int64_t served = 0;

/// A block aligned to its size, which is what lets the system put it on one large page.
std::byte* NewBlock() {
#if defined(__linux__)
  void* mapped = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const uintptr_t tail = start + kBlock - aligned) munmap(reinterpret_cast<void*>(aligned + kBlock), tail);
  madvise(reinterpret_cast<void*>(aligned), kBlock, MADV_HUGEPAGE);
  return reinterpret_cast<std::byte*>(aligned);
#else
  return static_cast<std::byte*>(::operator new (kBlock, std::align_val_t{kBlock}));
#endif
}

void NewRun(Cells& size, size_t index, size_t cellSize) {
  if (blockNext == blockEnd) {
    blockNext = NewBlock();
    blockEnd = blockNext + kBlock;
  }
  size.next = blockNext + Stagger(size, index, cellSize);
  size.end = blockNext + kRun;
  blockNext = size.end;
}

size_t IndexOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

/// Runs start on a boundary of their own size, or some lines after it (see Stagger), and cells follow each other from
/// there, so a cell is aligned to any power of two that divides its size, up to a line.
bool Serves(size_t size, size_t alignment) {
  return ObjectHeap::kGroups && size <= ObjectHeap::kLargest && alignment <= kLine &&
         (IndexOf(size) + 1) * kGrain % alignment == 0;
}

}  // namespace

void* ObjectHeap::Allocate(size_t size, size_t alignment) {
  if (!Serves(size, alignment)) {
    return alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? ::operator new(size)
                                                         : ::operator new (size, std::align_val_t{alignment});
  }
  const size_t index = IndexOf(size);
  Cells& cellsOfSize = cells[index];
  ++served;
  if (FreeCell* cell = cellsOfSize.free) {
    cellsOfSize.free = cell->next;
    return cell;
  }
  const size_t cellSize = (index + 1) * kGrain;
  if (static_cast<size_t>(cellsOfSize.end - cellsOfSize.next) < cellSize) NewRun(cellsOfSize, index, cellSize);
  return std::exchange(cellsOfSize.next, cellsOfSize.next + cellSize);
}

void ObjectHeap::Free(void* memory, size_t size, size_t alignment) noexcept {
  if (!memory) return;
  if (!Serves(size, alignment)) {
    return alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__
               ? ::operator delete(memory, size)
               : ::operator delete (memory, size, std::align_val_t{alignment});
  }
  Cells& cellsOfSize = cells[IndexOf(size)];
  cellsOfSize.free = new (memory) FreeCell{cellsOfSize.free};
}

void ObjectHeap::Tidy() {
  std::vector<FreeCell*> free;
  for (Cells& cellsOfSize : cells) {
    free.clear();
    for (FreeCell* cell = cellsOfSize.free; cell; cell = cell->next) free.push_back(cell);
    std::ranges::sort(free, std::greater<>());
    cellsOfSize.free = nullptr;
    for (FreeCell* cell : free) cellsOfSize.free = new (cell) FreeCell{cellsOfSize.free};
  }
}

int64_t ObjectHeap::Allocations() { return served; }

}  // namespace Engine
