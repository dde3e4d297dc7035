#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

static_assert(std::endian::native == std::endian::little, "Numbers are copied to and from files as they are");

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view AsText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
inline Bytes ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }
inline Bytes ToBytes(std::string_view text) { return ToBytes(AsBytes(text)); }

/// Reads little-endian data that nobody vouches for.
/// A read past the end fails the reader for good and gives zeros, so a parser reads on and asks Ok() once.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return position_ == bytes_.size(); }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  size_t Size() const { return bytes_.size(); }

  /// For a parser that found a value it cannot accept.
  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

  /// A number, an enumeration, or a struct of them without padding.
  template <class T>
  T Read() {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>);
    T value{};
    if (ByteSpan bytes = Take(sizeof(T)); !bytes.empty())
      std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof(T));
    return value;
  }

  bool Bool() { return UInt8() == 1; }
  uint8_t UInt8() { return Read<uint8_t>(); }
  int16_t Int16() { return Read<int16_t>(); }
  uint16_t UInt16() { return Read<uint16_t>(); }
  int32_t Int32() { return Read<int32_t>(); }
  uint32_t UInt32() { return Read<uint32_t>(); }
  int64_t Int64() { return Read<int64_t>(); }
  float Float() { return Read<float>(); }

  /// The next `size` bytes, without a copy. A negative size fails like any other that is too large.
  ByteSpan Take(size_t size) {
    if (size > Remaining()) {
      Fail();
      return {};
    }
    position_ += size;
    return bytes_.subspan(position_ - size, size);
  }
  void Skip(size_t size) { Take(size); }
  std::string_view Text(size_t size) { return AsText(Take(size)); }

  /// Text that follows its length in bytes.
  template <class Length = int32_t>
  std::string_view SizedText() {
    return Text(static_cast<size_t>(Read<Length>()));
  }

  /// A count of items that take at least `itemSize` bytes each. Safe to allocate by: one that cannot be true fails.
  template <class Number = int32_t>
  size_t Count(size_t itemSize = 1) {
    const auto count = static_cast<size_t>(Read<Number>());
    if (count <= Remaining() / itemSize) return count;
    Fail();
    return 0;
  }

  void Seek(size_t position) {
    if (!ok_ || position > bytes_.size()) return Fail();
    position_ = position;
  }

 private:
  ByteSpan bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

/// Writes what ByteReader reads.
class ByteWriter {
 public:
  template <class T>
  ByteWriter& Write(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Append({reinterpret_cast<const uint8_t*>(&value), sizeof(T)});
  }

  ByteWriter& Bool(bool value) { return UInt8(value ? 1 : 0); }
  ByteWriter& UInt8(uint8_t value) { return Write(value); }
  ByteWriter& Int16(int16_t value) { return Write(value); }
  ByteWriter& UInt16(uint16_t value) { return Write(value); }
  ByteWriter& Int32(int32_t value) { return Write(value); }
  ByteWriter& UInt32(uint32_t value) { return Write(value); }
  ByteWriter& Int64(int64_t value) { return Write(value); }
  ByteWriter& Float(float value) { return Write(value); }
  ByteWriter& Text(std::string_view text) { return Append(AsBytes(text)); }

  ByteWriter& Append(ByteSpan bytes) {
    if (bytes.size() > bytes_.size() - size_) Grow(bytes.size());
    if (!bytes.empty()) std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return *this;
  }

  template <class Length = int32_t>
  ByteWriter& SizedText(std::string_view text) {
    return Write(static_cast<Length>(text.size())).Text(text);
  }

  /// Replaces a value written earlier, such as a length that was not known then.
  template <class T>
  void Patch(size_t position, const T& value) {
    if (position > size_ || sizeof(T) > size_ - position) throw std::out_of_range("ByteWriter::Patch");
    std::memcpy(bytes_.data() + position, &value, sizeof(T));
  }

  size_t Size() const { return size_; }
  ByteSpan View() const { return {bytes_.data(), size_}; }
  Bytes Take() {
    bytes_.resize(std::exchange(size_, 0));
    return std::move(bytes_);
  }

 private:
  /// Doubles the room, so that a run of small writes costs a copy each, not a call into the vector.
  void Grow(size_t more) {
    const size_t doubled = bytes_.size() < 32 ? 64 : bytes_.size() * 2;
    bytes_.resize(doubled > size_ + more ? doubled : size_ + more);
  }

  /// Its room, of which the first `size_` bytes are written.
  Bytes bytes_;
  size_t size_ = 0;
};

}  // namespace Engine
