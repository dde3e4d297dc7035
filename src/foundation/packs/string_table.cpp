/*
 * Reads and writes a table of strings addressed by id. Reading checks all offsets once and copies
 * everything after the count into one shared buffer, so a lookup only has to check the id. The
 * table owns that buffer and passes it on when moved.
 */
#include "foundation/packs/string_table.h"

#include <algorithm>

namespace Quorvel {

Result<StringTable> StringTable::Read(ByteSpan section, std::string bufferName) {
  ByteReader reader(section);
  const size_t count = reader.Count(sizeof(int32_t));
  if (!reader.Ok()) return Fail("the string table is cut short");

  const ByteSpan block = section.subspan(reader.Position());
  size_t earliest = count * sizeof(int32_t);
  for (size_t id = 0; id < count; ++id) {
    const size_t start = reader.UInt32();
    // Starts may not go backwards, so no string can get a negative length in Get. With 2 strings
    // the first may start at 8 at the earliest, just behind the two offsets.
    if (start < earliest || start > block.size())
      return Fail("string {} starts at the impossible offset {}", id, start);
    earliest = start;
  }

  StringTable table;
  table.count_ = static_cast<int>(count);
  table.text_ = WebGLSharedBuffers::Allocate(block.size(), std::move(bufferName));
  std::ranges::copy(block, table.text_->bytes.begin());
  return table;
}

// The count is zeroed along with the handle, so that Get on the moved-from table returns before it
// touches the null buffer.
StringTable::StringTable(StringTable&& other) noexcept
    : text_(std::move(other.text_)), count_(std::exchange(other.count_, 0)) {}

StringTable& StringTable::operator=(StringTable&& other) noexcept {
  // The old buffer is swapped into the temporary, whose destructor releases it.
  StringTable taken(std::move(other));
  std::swap(text_, taken.text_);
  std::swap(count_, taken.count_);
  return *this;
}

StringTable::~StringTable() { WebGLSharedBuffers::Release(std::move(text_), DestroyType::Immediate); }

std::string_view StringTable::Get(int id) const {
  if (id < 0 || id >= count_) return {};
  ByteReader reader(text_->Span());
  reader.Seek(id * sizeof(int32_t));
  const size_t start = reader.UInt32();
  // The next string's start is this one's end, and the last string runs to the end of the block.
  // For "ab" and "c" the starts are 8 and 10 and the block has 11 bytes.
  const size_t end = id + 1 < count_ ? reader.UInt32() : reader.Size();
  reader.Seek(start);
  return reader.Text(end - start);
}

int StringTableWriter::Add(std::string_view text) {
  // Count() is still the old number of strings here, which makes it the next free id.
  const auto [entry, isNew] = idByText_.emplace(text, Count());
  if (isNew) strings_.emplace_back(text);
  return entry->second;
}

Bytes StringTableWriter::Write() const {
  ByteWriter writer;
  writer.Int32(Count());
  size_t start = strings_.size() * sizeof(int32_t);
  for (const std::string& text : strings_) {
    writer.Int32(static_cast<int32_t>(start));
    start += text.size();
  }
  for (const std::string& text : strings_) writer.Text(text);
  return writer.Take();
}

}  // namespace Quorvel
