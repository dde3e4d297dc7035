/*
 * Moves a record's fields between memory and a byte stream. Nothing in the stream says which field
 * comes next, so reader and writer have to mirror each other call by call, widths included.
 * Numbers are copied straight from or to the address in a NumberField, at the width that the
 * member has in memory. A fault ends neither visit: it is noted, the calls go on, and Ok() tells
 * of it.
 */
#include "platform/assets/fields/binary_fields.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// If the data is too short, `to` keeps what it held, so callers whose target must be defined set
// it first. The test also keeps memcpy from the null pointer of an empty vector when size is 0.
void ReadInto(ByteReader& in, void* to, size_t size) {
  if (const ByteSpan bytes = in.Take(size); !bytes.empty()) std::memcpy(to, bytes.data(), size);
}

}  // namespace

// A reason given through Fail comes before the general one. Fields::Ok() is named outright because
// the reader's own Ok() is false for short data too.
std::string BinaryFieldReader::Error() const {
  return Fields::Ok() && !in_.Ok() ? "the data ends too early" : Fields::Error();
}

void BinaryFieldReader::VisitBool(std::string_view, bool& value) { value = in_.Bool(); }

void BinaryFieldReader::VisitNumber(std::string_view, NumberField value) { ReadInto(in_, value.address, value.size); }

void BinaryFieldReader::VisitEnum(std::string_view name, NumberField value, std::span<const std::string_view> names) {
  VisitNumber(name, value);
  const double read = value.Get();
  // With four names, 0 to 3 pass and 7 is refused. The field then becomes 0, so that code which
  // goes on with the visit never switches on a value without a name.
  if (read >= 0 && read < static_cast<double>(names.size())) return;
  Fail(fmt::format("{} is no value of \"{}\"", read, name));
  value.Set(0);
}

void BinaryFieldReader::VisitFloats(std::string_view, std::span<float> values, Shape) {
  ReadInto(in_, values.data(), values.size_bytes());
}

void BinaryFieldReader::VisitNumbers(NumberField first, size_t count, const std::span<const std::string_view>* names) {
  // One copy gives the same result as item by item, since items lie as tightly in the stream as in
  // the vector: 100 uint16_t are 200 bytes.
  ReadInto(in_, first.address, count * first.size);
  if (!names) return;
  for (size_t index = 0; index < count; ++index) {
    NumberField item = first;
    item.address = static_cast<uint8_t*>(first.address) + index * first.size;
    if (const double read = item.Get(); read < 0 || read >= static_cast<double>(names->size())) {
      Fail(fmt::format("{} is no value of \"\"", read));
      item.Set(0);
    }
  }
}

void BinaryFieldReader::VisitText(std::string_view, std::string& value) { value = in_.SizedText(); }

void BinaryFieldReader::VisitBlob(std::string_view, Bytes& value) { value = ToBytes(in_.SizedText()); }

void BinaryFieldReader::VisitReference(std::string_view name, Object*&, const Type&) {
  Fail(fmt::format("the reference \"{}\" has no place in this format", name));
}

bool BinaryFieldReader::BeginArray(std::string_view, size_t& count, size_t countWidth) {
  // Only the low countWidth bytes are read, 4 of 8 for an int32_t count, so the rest must be zero
  // beforehand.
  count = 0;
  ReadInto(in_, &count, countWidth);
  if (count > in_.Remaining()) {  // Every item takes at least a byte.
    in_.Fail();
    count = 0;
  }
  // True even after a fault: the caller then resizes its vector to 0 items and still makes the
  // matching EndArray call.
  return true;
}

void BinaryFieldWriter::VisitBool(std::string_view, bool& value) { out_.Bool(value); }

void BinaryFieldWriter::VisitNumber(std::string_view, NumberField value) {
  out_.Append({static_cast<const uint8_t*>(value.address), value.size});
}

void BinaryFieldWriter::VisitEnum(std::string_view name, NumberField value, std::span<const std::string_view>) {
  VisitNumber(name, value);
}

void BinaryFieldWriter::VisitFloats(std::string_view, std::span<float> values, Shape) {
  out_.Append({reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()});
}

void BinaryFieldWriter::VisitNumbers(NumberField first, size_t count, const std::span<const std::string_view>*) {
  out_.Append({static_cast<const uint8_t*>(first.address), count * first.size});
}

void BinaryFieldWriter::VisitText(std::string_view, std::string& value) { out_.SizedText(value); }

void BinaryFieldWriter::VisitBlob(std::string_view, Bytes& value) { out_.SizedText(AsText(value)); }

void BinaryFieldWriter::VisitReference(std::string_view name, Object*&, const Type&) {
  Fail(fmt::format("the reference \"{}\" has no place in this format", name));
}

bool BinaryFieldWriter::BeginArray(std::string_view name, size_t& count, size_t countWidth) {
  // The width test comes first because shifting a 64-bit count by 64 bits is undefined. With a
  // one-byte count, 300 >> 8 is 1, so 300 items are refused, while 255 pass.
  if (countWidth < sizeof(count) && count >> 8 * countWidth != 0) Fail(fmt::format("\"{}\" has too many items", name));
  out_.Append({reinterpret_cast<const uint8_t*>(&count), countWidth});
  return true;
}

}  // namespace Engine
