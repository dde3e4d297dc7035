#pragma once

#include <span>
#include <vector>

#include "platform/graphics/resources/property_id.h"
#include "platform/graphics/resources/texture.h"
#include "platform/math/matrix.h"

namespace Engine {

/// Values for shader properties. On a renderer they win over the material's, render state included.
/// Clearing and copying keep the storage. The getters give zero, or null, for a value that is not set.
class MaterialPropertyBlock {
 public:
  struct Value {
    Vector4 vector;  ///< A number is in x.
    Ref<Texture> texture;
    /// Differs whenever the value does, so that a program can skip what it has already.
    uint64_t stamp = 0;
    uint32_t arrayStart = 0;
    uint32_t arraySize = 0;
    uint32_t arrayRoom = 0;
    bool isTexture = false;
  };

  void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
  void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
  void SetVector(PropertyId id, Vector4 value);
  void SetColor(PropertyId id, Color value) { SetVector(id, ToVector4(value)); }
  /// A null or destroyed texture counts as not set when drawing. `imageMip` is the level that a kernel writes to.
  void SetTexture(PropertyId id, Ref<Texture> texture, int imageMip = 0);
  void SetMatrix(PropertyId id, const Matrix4x4& value) { SetVectorArray(id, value.columns); }
  void SetVectorArray(PropertyId id, std::span<const Vector4> values);
  void SetMatrixArray(PropertyId id, std::span<const Matrix4x4> values);

  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  int GetInt(PropertyId id) const { return Math::ToInt(GetFloat(id)); }
  Vector4 GetVector(PropertyId id) const;
  Color GetColor(PropertyId id) const { return ToColor(GetVector(id)); }
  Texture* GetTexture(PropertyId id) const;
  Matrix4x4 GetMatrix(PropertyId id) const;
  std::span<const Vector4> GetVectorArray(PropertyId id) const;

  bool Has(PropertyId id) const { return Find(id) != nullptr; }
  bool IsEmpty() const { return ids_.empty(); }
  void Clear();

  /// What is set, in the order of first setting.
  std::span<const PropertyId> Ids() const { return ids_; }

  /// Differs whenever anything in the block does, and from that of every other block, alive or gone: a copy, and a
  /// block that is moved from, get a new one. While it stays, so does the storage of every value. Setting a value that
  /// is already there keeps it.
  uint64_t Version() const { return version_.value; }
  const Value* Find(PropertyId id) const {
    if ((filter_ & FilterBit(id)) == 0) return nullptr;
    if (!index_.empty()) return FindIndexed(id);
    for (size_t i = 0; i < ids_.size(); ++i) {
      if (ids_[i] == id) return &values_[i];
    }
    return nullptr;
  }
  /// The numbers of a value that this block holds: its array, or its one vector.
  std::span<const Vector4> Numbers(const Value& value) const {
    return value.arraySize > 0 ? std::span(arrays_).subspan(value.arrayStart, value.arraySize)
                               : std::span(&value.vector, 1);
  }

 private:
  static uint64_t FilterBit(PropertyId id) { return uint64_t{1} << (id.Number() & 63); }
  const Value* FindIndexed(PropertyId id) const;
  /// The entry if it holds an array of this many numbers already.
  const Value* FindArray(PropertyId id, size_t size) const;
  void AddToIndex(size_t position);
  Value& Entry(PropertyId id);
  std::span<Vector4> ArrayFor(PropertyId id, size_t size);

  /// Never copied: a copy and a source that is moved from have storage of their own.
  struct Revision {
    Revision() : value(Next()) {}
    Revision(const Revision&) : value(Next()) {}
    Revision& operator=(const Revision&) {
      value = Next();
      return *this;
    }
    Revision(Revision&& other) noexcept : value(Next()) { other.value = Next(); }
    Revision& operator=(Revision&& other) noexcept {
      value = Next();
      other.value = Next();
      return *this;
    }
    static uint64_t Next();
    uint64_t value;
  };

  /// Marks a change of the block, and gives the changed value its stamp.
  void Changed(Value& entry) { entry.stamp = version_.value = Revision::Next(); }

  Revision version_;
  uint64_t filter_ = 0;  ///< Turns most look-ups that would fail away at once.
  std::vector<PropertyId> ids_;
  std::vector<Value> values_;
  std::vector<Vector4> arrays_;
  /// Past a few entries the filter lets nearly everything through, so a large block (the globals) also keeps a hash
  /// table of positions + 1, 0 for a free place. Empty while the block is small.
  std::vector<uint32_t> index_;
};

}  // namespace Engine
