/*
 * Reads and writes the table that splits one block of data into sections. The reader checks that
 * the table fits before it walks the entries, and the writer lays out offsets in the order in
 * which it appends the sections.
 */
#include "foundation/packs/section_table.h"

namespace Quorvel {

Result<SectionTable> ReadSectionTable(ByteSpan data, size_t used) {
  constexpr size_t kEntrySize = 2 * sizeof(int32_t);
  ByteReader reader(data);
  SectionTable table{.count = reader.Int32()};
  // A negative count takes no entries; multiplied by an unsigned size it would become huge.
  ByteReader entries(reader.Take(table.count > 0 ? table.count * kEntrySize : 0));
  if (!reader.Ok()) return Fail("a table of {} sections does not fit {} bytes", table.count, data.size());

  for (int index = 0; index < table.count && static_cast<size_t>(index) < used; ++index) {
    const int32_t offset = entries.Int32();
    const int32_t size = entries.Int32();
    // Each section starts from a fresh copy of the reader, which stands just after the table. With
    // 2 sections the table ends at byte 20, so an offset of 5 gives position 25.
    ByteReader body = reader;
    body.Skip(offset);
    const size_t position = body.Position();
    table.sections.push_back({position, body.Take(size)});
    if (!body.Ok()) return Fail("section {} (offset {}, size {}) lies outside the data", index, offset, size);
  }
  return table;
}

Bytes WriteSectionTable(std::span<const Bytes> sections) {
  ByteWriter writer;
  writer.Int32(static_cast<int32_t>(sections.size()));
  int32_t offset = 0;
  for (const Bytes& section : sections) {
    const auto size = static_cast<int32_t>(section.size());
    writer.Int32(offset).Int32(size);
    offset += size;
  }
  for (const Bytes& section : sections) writer.Append(section);
  return writer.Take();
}

}  // namespace Quorvel
