#pragma once

#include "platform/assets/fields/fields.h"

namespace Engine {

// The binary form of fields: little-endian values in the order described, without names or padding. A bool is a byte
// that equals 1; texts and blobs follow their int32 length. What a reference looks like is up to the container, which
// overrides VisitReference; without that, a record that has one is refused.

class BinaryFieldReader : public Fields {
 public:
  explicit BinaryFieldReader(ByteReader& in) : in_(in) {}

  bool IsReading() const override { return true; }
  bool Ok() const override { return in_.Ok() && Fields::Ok(); }
  std::string Error() const override;

  void VisitBool(std::string_view name, bool& value) override;
  void VisitNumber(std::string_view name, NumberField value) override;
  void VisitEnum(std::string_view name, NumberField value, std::span<const std::string_view> names) override;
  void VisitFloats(std::string_view name, std::span<float> values, Shape shape) override;
  void VisitNumbers(NumberField first, size_t count, const std::span<const std::string_view>* names) override;
  void VisitText(std::string_view name, std::string& value) override;
  void VisitBlob(std::string_view name, Bytes& value) override;
  void VisitReference(std::string_view name, Object*& target, const Type& type) override;
  bool BeginArray(std::string_view name, size_t& count, size_t countWidth) override;

 protected:
  ByteReader& in_;
};

class BinaryFieldWriter : public Fields {
 public:
  explicit BinaryFieldWriter(ByteWriter& out) : out_(out) {}

  bool IsReading() const override { return false; }

  void VisitBool(std::string_view name, bool& value) override;
  void VisitNumber(std::string_view name, NumberField value) override;
  void VisitEnum(std::string_view name, NumberField value, std::span<const std::string_view> names) override;
  void VisitFloats(std::string_view name, std::span<float> values, Shape shape) override;
  void VisitNumbers(NumberField first, size_t count, const std::span<const std::string_view>* names) override;
  void VisitText(std::string_view name, std::string& value) override;
  void VisitBlob(std::string_view name, Bytes& value) override;
  void VisitReference(std::string_view name, Object*& target, const Type& type) override;
  bool BeginArray(std::string_view name, size_t& count, size_t countWidth) override;

 protected:
  ByteWriter& out_;
};

}  // namespace Engine
