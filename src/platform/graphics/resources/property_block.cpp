/*
 * Stores shader values by property id: vectors, textures with a mip, and arrays that share one
 * pool. A setter finds or adds its entry, returns early if the value is already there, and
 * otherwise moves a revision on, so that a reader can tell from the numbers what to send again.
 * ids_ and values_ run in parallel, and index_ holds positions in them once there are too many ids
 * for a plain walk.
 */
#include "platform/graphics/resources/property_block.h"

#include <algorithm>
#include <bit>

namespace Engine {
namespace {

// Shared by all blocks, so no two changes get the same number, even in different blocks. The first
// is 1, which leaves 0 to mean that nothing was set.
uint64_t lastStamp = 0;

/// Up to this many entries a walk over the ids is as quick as hashing.
constexpr size_t kLinearEntries = 16;

// `mask` is a power of two less one. The multiplier is odd, so ids that differ in the masked bits
// start at different places.
size_t HashOf(PropertyId id, size_t mask) { return (static_cast<uint32_t>(id.Number()) * 2654435769u) & mask; }

}  // namespace

uint64_t MaterialPropertyBlock::Revision::Next() { return ++lastStamp; }

// Probes onward from the hashed place. An entry is a position plus one, so 0 marks a free place
// and ends the search; the index must not be empty.
const MaterialPropertyBlock::Value* MaterialPropertyBlock::FindIndexed(PropertyId id) const {
  const size_t mask = index_.size() - 1;
  for (size_t place = HashOf(id, mask);; place = (place + 1) & mask) {
    const uint32_t entry = index_[place];
    if (entry == 0) return nullptr;
    if (ids_[entry - 1] == id) return &values_[entry - 1];
  }
}

void MaterialPropertyBlock::AddToIndex(size_t position) {
  // Kept at most a quarter full, so that probes stay short; growing rebuilds it.
  if (index_.size() < 4 * ids_.size()) {
    // The 17th id is the first to get here: 8 * 17 = 136 rounds up to 256 places, which last until
    // the 65th id. The calls for earlier positions find the index large enough and do not rebuild
    // it again.
    index_.assign(std::bit_ceil(8 * ids_.size()), 0);
    for (size_t i = 0; i < position; ++i) AddToIndex(i);
  }
  const size_t mask = index_.size() - 1;
  size_t place = HashOf(ids_[position], mask);
  while (index_[place] != 0) place = (place + 1) & mask;
  index_[place] = static_cast<uint32_t>(position + 1);
}

// The reference holds only until another new id is added, since values_ may then move.
MaterialPropertyBlock::Value& MaterialPropertyBlock::Entry(PropertyId id) {
  if (const Value* known = Find(id)) return values_[known - values_.data()];
  version_.value = Revision::Next();
  filter_ |= FilterBit(id);
  // The id has to be in ids_ before AddToIndex reads it from there.
  ids_.push_back(id);
  if (ids_.size() > kLinearEntries) AddToIndex(ids_.size() - 1);
  return values_.emplace_back();
}

void MaterialPropertyBlock::SetVector(PropertyId id, Vector4 value) {
  Value& entry = Entry(id);
  // Cameras and passes set the same globals every frame; a program then has nothing to send again.
  if (entry.stamp != 0 && !entry.isTexture && entry.arraySize == 0 && entry.vector == value) return;
  entry.vector = value;
  entry.arraySize = 0;
  entry.isTexture = false;
  Changed(entry);
}

void MaterialPropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture, int imageMip) {
  Value& entry = Entry(id);
  const auto mip = static_cast<float>(imageMip);
  if (entry.isTexture && entry.texture == texture && entry.vector.x == mip) return;
  entry.texture = texture;
  entry.vector.x = mip;
  entry.isTexture = true;
  // Moves only the block's revision; the entry's stamp stays as it is.
  version_.value = Revision::Next();
}

const MaterialPropertyBlock::Value* MaterialPropertyBlock::FindArray(PropertyId id, size_t size) const {
  const Value* entry = Find(id);
  // SetTexture leaves arraySize alone, so the size by itself does not prove that an array is
  // current.
  return entry && entry->stamp != 0 && !entry->isTexture && entry->arraySize == size ? entry : nullptr;
}

// Reuses the entry's stretch of arrays_ if it has room, or else takes a new one at the end and
// abandons the old until Clear. Sizes 4, 5 and 9 get room for 4, 8 and 16, leaving 12 unused. Fill
// the span before asking for another, as arrays_ may move.
std::span<Vector4> MaterialPropertyBlock::ArrayFor(PropertyId id, size_t size) {
  Value& entry = Entry(id);
  if (size > entry.arrayRoom) {
    // Doubling bounds the room that a growing array leaves behind.
    entry.arrayRoom = std::max(static_cast<uint32_t>(size), 2 * entry.arrayRoom);
    entry.arrayStart = static_cast<uint32_t>(arrays_.size());
    arrays_.resize(arrays_.size() + entry.arrayRoom);
  }
  entry.arraySize = static_cast<uint32_t>(size);
  entry.isTexture = false;
  Changed(entry);
  return std::span(arrays_).subspan(entry.arrayStart, size);
}

void MaterialPropertyBlock::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
  if (const Value* held = FindArray(id, values.size()); held && std::ranges::equal(Numbers(*held), values)) return;
  std::ranges::copy(values, ArrayFor(id, values.size()).begin());
}

void MaterialPropertyBlock::SetMatrixArray(PropertyId id, std::span<const Matrix4x4> values) {
  if (const Value* held = FindArray(id, values.size() * 4)) {
    const std::span<const Vector4> numbers = Numbers(*held);
    bool same = true;
    // Matrix i takes the four vectors from 4 * i, one for each column.
    for (size_t i = 0; same && i < values.size(); ++i)
      same = std::ranges::equal(values[i].columns, numbers.subspan(4 * i, 4));
    if (same) return;
  }
  auto out = ArrayFor(id, values.size() * 4).begin();
  for (const Matrix4x4& matrix : values) out = std::ranges::copy(matrix.columns, out).out;
}

Vector4 MaterialPropertyBlock::GetVector(PropertyId id) const {
  const Value* value = Find(id);
  return value ? value->vector : Vector4{};
}

Texture* MaterialPropertyBlock::GetTexture(PropertyId id) const {
  const Value* value = Find(id);
  return value ? value->texture.Get() : nullptr;
}

std::span<const Vector4> MaterialPropertyBlock::GetVectorArray(PropertyId id) const {
  const Value* value = Find(id);
  return value && value->arraySize > 0 ? Numbers(*value) : std::span<const Vector4>();
}

// Gives the first matrix of a longer array, and zero if fewer than four vectors are held.
Matrix4x4 MaterialPropertyBlock::GetMatrix(PropertyId id) const {
  const auto columns = GetVectorArray(id);
  return columns.size() < 4 ? Matrix4x4::Zero() : Matrix4x4{{columns[0], columns[1], columns[2], columns[3]}};
}

// The index and the entries' array offsets point into the other lists, so all of them have to be
// emptied together.
void MaterialPropertyBlock::Clear() {
  version_.value = Revision::Next();
  filter_ = 0;
  ids_.clear();
  values_.clear();
  arrays_.clear();
  index_.clear();
}

}  // namespace Engine
