#include "platform/particles/particle_arrays.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {
namespace {

constexpr size_t kLine = 64;
constexpr size_t kLinesInAPage = 4096 / kLine;

void FreeBlock(std::byte* block) { ::operator delete (block, std::align_val_t{kLine}); }

}  // namespace

// Each field by name, not through a list of their addresses: a birth and a removal write every field of one particle,
// and through a list, where each write first reads the field's address and then its array's, a ring buffer's births
// took 1.7 times as long.
template <class Visit>
void ParticleArrays::ForEachData(Visit&& visit) {
  visit(positionX), visit(positionY), visit(positionZ), visit(velocityX), visit(velocityY), visit(velocityZ);
  visit(animatedX), visit(animatedY), visit(animatedZ), visit(rotationX), visit(rotationY), visit(rotationZ);
  visit(sizeX), visit(sizeY), visit(sizeZ), visit(age), visit(lifetime), visit(random), visit(color), visit(birth);
}

template <class Visit>
void ParticleArrays::ForEachField(Visit&& visit) {
  ForEachData(visit);
  visit(older_), visit(younger_);
}

// The fields lie one after another in one block, each from a line of its own. A cache finds a line's place by its
// address within a page, so fields that each start at the same place of a page, as large allocations of their own do,
// put particle i of every field in one place: a birth, a removal or a step, which touch a particle's fields together,
// then had eight lines of the first-level cache for twenty-two, and 100,000 particles in a ring buffer took births at
// two thirds of the speed of 10,000. A field that would start where another did starts a line further on, which costs
// at most a line a field.
void ParticleArrays::Relayout(size_t room) {
  // Fewer fields than lines in a page, so that each finds a place of its own.
  std::array<size_t, kLinesInAPage> starts{};
  size_t bytes = 0, field = 0;
  std::bitset<kLinesInAPage> taken;
  ForEachField([&](auto& each) {
    size_t at = (bytes + kLine - 1) / kLine * kLine;
    while (taken[at / kLine % kLinesInAPage]) at += kLine;
    taken[at / kLine % kLinesInAPage] = true;
    starts[field++] = at;
    bytes = at + room * sizeof(each[0]);
  });
  auto* block = static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kLine}));
  field = 0;
  ForEachField([&](auto& each) {
    using T = std::remove_reference_t<decltype(each[0])>;
    T* fresh = reinterpret_cast<T*>(block + starts[field++]);
    std::copy_n(each.data_, size_, fresh);
    each.data_ = fresh;
  });
  FreeBlock(std::exchange(block_, block));
  CountRoom(room);
}

void ParticleArrays::Reserve(size_t count) {
  if (count > room_) Relayout(count);
}

void ParticleArrays::GiveBack() {
  if (room_ > kKeptRoom && Size() < room_ / 4) Relayout(std::max(Size() * 2, kKeptRoom));
}

void ParticleArrays::CountRoom(size_t room) {
  roomInAll_ = roomInAll_ - room_ + room;
  room_ = room;
}

ParticleArrays::~ParticleArrays() {
  liveInAll_ -= size_;
  roomInAll_ -= room_;
  FreeBlock(block_);
}

void ParticleArrays::Clear() {
  liveInAll_ -= size_;
  size_ = 0;
  oldest_ = youngest_ = kNone;
  GiveBack();
}

size_t ParticleArrays::Add() {
  // As a growing array would: twice the room, whenever it runs out.
  if (size_ == room_) Relayout(std::max<size_t>(1, room_ * 2));
  const auto at = static_cast<uint32_t>(size_++);
  ForEachData([at](auto& field) { field[at] = {}; });
  color[at] = Color::White();
  older_[at] = youngest_;
  younger_[at] = kNone;
  (youngest_ == kNone ? oldest_ : younger_[youngest_]) = at;
  youngest_ = at;
  ++liveInAll_;
  return at;
}

void ParticleArrays::Remove(size_t index) {
  const auto at = static_cast<uint32_t>(index);
  const auto last = static_cast<uint32_t>(size_ - 1);
  ForEachData([at, last](auto& field) { field[at] = field[last]; });
  // Out of the order of birth; then the last place, moved here, is named by its neighbours under its new place.
  (older_[at] == kNone ? oldest_ : younger_[older_[at]]) = younger_[at];
  (younger_[at] == kNone ? youngest_ : older_[younger_[at]]) = older_[at];
  if (last != at) {
    older_[at] = older_[last];
    younger_[at] = younger_[last];
    (older_[at] == kNone ? oldest_ : younger_[older_[at]]) = at;
    (younger_[at] == kNone ? youngest_ : older_[younger_[at]]) = at;
  }
  --size_;
  --liveInAll_;
}

}  // namespace Engine
