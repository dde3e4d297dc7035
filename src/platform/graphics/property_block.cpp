/*
 * Stores property values by id for materials, draws and shader globals. Entry finds or adds the
 * slot that a setter fills; the numbers of all arrays share one vector, where each slot has its
 * own range. Setters of numbers also take a new stamp, by which ShaderProgram tells whether a
 * uniform is out of date. Getters answer a missing id with zeros, null or an empty span.
 */
#include "platform/graphics/property_block.h"

#include <algorithm>

namespace Engine {
namespace {

// Shared by all blocks, so equal stamps mean the same write, even in a copied block. The first one
// given is 1, which leaves 0 to mean no value.
uint64_t lastStamp = 0;

}  // namespace

// ids_ and values_ grow together and share their indexes. The reference holds only until another
// id is added, which may move values_.
MaterialPropertyBlock::Value& MaterialPropertyBlock::Entry(PropertyId id) {
  if (const Value* known = Find(id)) return values_[known - values_.data()];
  filter_ |= FilterBit(id);
  ids_.push_back(id);
  return values_.emplace_back();
}

void MaterialPropertyBlock::SetVector(PropertyId id, Vector4 value) {
  Value& entry = Entry(id);
  entry.vector = value;
  // Size 0 marks a single vector. The slot keeps its array room for a later array.
  entry.arraySize = 0;
  entry.isTexture = false;
  entry.stamp = ++lastStamp;
}

void MaterialPropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture, int imageMip) {
  Value& entry = Entry(id);
  entry.texture = texture;
  // BindTexture reads the mip back from here when the uniform is an image.
  entry.vector.x = static_cast<float>(imageMip);
  entry.isTexture = true;
}

std::span<Vector4> MaterialPropertyBlock::ArrayFor(PropertyId id, size_t size) {
  Value& entry = Entry(id);
  // Going from 4 to 5 vectors takes max(5, 8) = 8 new ones at the end; the old 4 lie idle until
  // Clear. Sizes up to 8 then fit in place.
  if (size > entry.arrayRoom) {
    // Doubling bounds the room that a growing array leaves behind.
    entry.arrayRoom = std::max(static_cast<uint32_t>(size), 2 * entry.arrayRoom);
    entry.arrayStart = static_cast<uint32_t>(arrays_.size());
    arrays_.resize(arrays_.size() + entry.arrayRoom);
  }
  entry.arraySize = static_cast<uint32_t>(size);
  entry.isTexture = false;
  entry.stamp = ++lastStamp;
  return std::span(arrays_).subspan(entry.arrayStart, size);
}

void MaterialPropertyBlock::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
  // `values` must not point into this block, as ArrayFor may move arrays_ before the copy.
  std::ranges::copy(values, ArrayFor(id, values.size()).begin());
}

void MaterialPropertyBlock::SetMatrixArray(PropertyId id, std::span<const Matrix4x4> values) {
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

Matrix4x4 MaterialPropertyBlock::GetMatrix(PropertyId id) const {
  const auto columns = GetVectorArray(id);
  return columns.size() < 4 ? Matrix4x4::Zero() : Matrix4x4{{columns[0], columns[1], columns[2], columns[3]}};
}

void MaterialPropertyBlock::Clear() {
  filter_ = 0;
  ids_.clear();
  values_.clear();
  arrays_.clear();
}

}  // namespace Engine
