#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {

class Fields;

/// Stored field by field: a class with `void Describe(Fields&)`.
template <class T>
concept Described = requires(T& value, Fields& f) {
  value.Describe(f);
};

/// A number of any width, seen without its type.
struct NumberField {
  void* address;
  uint8_t size;
  bool isSigned;
  bool isFloat;

  template <class T>
  static NumberField Of(T& value) {
    if constexpr (std::is_enum_v<T>) {
      return {&value, sizeof(T), std::is_signed_v<std::underlying_type_t<T>>, false};
    } else {
      return {&value, sizeof(T), std::is_signed_v<T>, std::is_floating_point_v<T>};
    }
  }

  double Get() const;
  /// False, with nothing set, if the field's type cannot hold the value.
  bool Set(double value) const;
};

/// Visits the stored fields of a record. The record lists them once, in its Describe, and that one list drives the
/// binary reader, the binary writer, cloning and the packer's JSON form:
///
///     void Fade::Describe(Fields& f) {
///       f.Field("seconds", seconds);
///       f.Enum("mode", mode, {"In", "Out"});
///       if (mode == Mode::Out) f.Field("target", target);
///     }
///
/// Binary data follows the order of the calls; JSON goes by name, and leaves a field that it lacks as it was.
class Fields {
 public:
  /// What a run of floats stands for, so that a source form can offer a notation for it.
  enum class Shape { Vector, Color, Rotation };

  virtual ~Fields() = default;

  /// True when the fields are being filled in, false when they are only looked at.
  virtual bool IsReading() const = 0;

  /// Refuses the record. The first reason is kept; the visit goes on harmlessly.
  virtual void Fail(std::string_view reason);
  virtual bool Ok() const { return error_.empty(); }
  virtual std::string Error() const { return error_; }

  void Field(std::string_view name, bool& value) { VisitBool(name, value); }
  void Field(std::string_view name, std::string& value) { VisitText(name, value); }
  void Field(std::string_view name, Vector2& value) { FloatStruct(name, value, Shape::Vector); }
  void Field(std::string_view name, Vector3& value) { FloatStruct(name, value, Shape::Vector); }
  void Field(std::string_view name, Vector4& value) { FloatStruct(name, value, Shape::Vector); }
  void Field(std::string_view name, Rect& value) { FloatStruct(name, value, Shape::Vector); }
  void Field(std::string_view name, Quaternion& value) { FloatStruct(name, value, Shape::Rotation); }
  void Field(std::string_view name, Color& value) { FloatStruct(name, value, Shape::Color); }

  /// A number, stored at its own width.
  template <class T>
  requires std::is_arithmetic_v<T>
  void Field(std::string_view name, T& value) { VisitNumber(name, NumberField::Of(value)); }

  /// An asset, or an object or component of the same hierarchy.
  template <class T>
  void Field(std::string_view name, Ref<T>& value) {
    Object* target = value.Get();
    VisitReference(name, target, T::kType);
    if (IsReading()) value = Cast<T>(target);
  }

  template <Described T>
  void Field(std::string_view name, T& value) {
    Record(name, [&] { value.Describe(*this); });
  }

  /// Anything else for which `void Describe(Fields&, T&)` exists, as in math_fields.h.
  template <class T>
  requires(!Described<T> && requires(Fields & f, T& value) { Describe(f, value); }) void Field(std::string_view name,
                                                                                               T& value) {
    Record(name, [&] { Describe(*this, value); });
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& values) {
    Array(name, values, [this](T& value) { Field({}, value); });
  }

  /// An array of numbers, visited in one call: the same data as item by item.
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void Field(std::string_view name,
                                                                           std::vector<T>& values) {
    NumberArray(name, values, nullptr);
  }

  /// Stored at the width of its underlying type. `names` are those of the values 0, 1, 2...; other values are refused.
  template <class T>
  void Enum(std::string_view name, T& value, std::initializer_list<std::string_view> names) {
    VisitEnum(name, NumberField::Of(value), names);
  }

  /// An array of `Enum`s, visited in one call: the same data as item by item.
  template <class Count = int32_t, class T>
  void EnumArray(std::string_view name, std::vector<T>& values, std::initializer_list<std::string_view> names) {
    const std::span<const std::string_view> all{names.begin(), names.size()};
    NumberArray<Count>(name, values, &all);
  }

  /// Fields grouped under one name. Binary data has no trace of the grouping.
  template <class DescribeInside>
  void Record(std::string_view name, DescribeInside&& describe) {
    if (!BeginRecord(name)) return;
    describe();
    EndRecord();
  }

  /// A count of type Count, then the items. `describeItem` visits exactly one field, with an empty name.
  template <class Count = int32_t, class T, class DescribeItem>
  void Array(std::string_view name, std::vector<T>& values, DescribeItem&& describeItem) {
    size_t count = values.size();
    if (!BeginArray(name, count, sizeof(Count))) return;
    values.resize(count);
    for (T& value : values) describeItem(value);
    EndArray();
  }

  void Blob(std::string_view name, Bytes& value) { VisitBlob(name, value); }

  /// A long array of plain numbers or structs, such as vertices, moved in one copy.
  template <class T>
  void Packed(std::string_view name, std::vector<T>& values) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes bytes = ToBytes(ByteSpan{reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T)});
    VisitBlob(name, bytes);
    if (!IsReading()) return;
    values.resize(bytes.size() / sizeof(T));
    if (!values.empty()) std::memcpy(static_cast<void*>(values.data()), bytes.data(), values.size() * sizeof(T));
  }

  // What a format implements. Inside an array, names are empty and each call takes the next item.
  virtual void VisitBool(std::string_view name, bool& value) = 0;
  virtual void VisitNumber(std::string_view name, NumberField value) = 0;
  virtual void VisitEnum(std::string_view name, NumberField value, std::span<const std::string_view> names) = 0;
  virtual void VisitFloats(std::string_view name, std::span<float> values, Shape shape) = 0;
  /// The items of an array of numbers, `count` of them from `first` on, or of enums where `names` is given. By
  /// default item by item, as VisitNumber and VisitEnum with empty names.
  virtual void VisitNumbers(NumberField first, size_t count, const std::span<const std::string_view>* names);
  virtual void VisitText(std::string_view name, std::string& value) = 0;
  virtual void VisitBlob(std::string_view name, Bytes& value) = 0;
  virtual void VisitReference(std::string_view name, Object*& target, const Type& type) = 0;
  /// These two give false if the source lacks the field; the matching End is then not called.
  virtual bool BeginRecord(std::string_view /*name*/) { return true; }
  virtual bool BeginArray(std::string_view name, size_t& count, size_t countWidth) = 0;
  virtual void EndRecord() {}
  virtual void EndArray() {}

 private:
  template <class Count = int32_t, class T>
  void NumberArray(std::string_view name, std::vector<T>& values, const std::span<const std::string_view>* names) {
    size_t count = values.size();
    if (!BeginArray(name, count, sizeof(Count))) return;
    values.resize(count);
    if (count > 0) VisitNumbers(NumberField::Of(values.front()), count, names);
    EndArray();
  }

  template <class T>
  void FloatStruct(std::string_view name, T& value, Shape shape) {
    auto floats = std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(value);
    VisitFloats(name, floats, shape);
    value = std::bit_cast<T>(floats);
  }

  std::string error_;
};

}  // namespace Engine
