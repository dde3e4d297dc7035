/*
 * Reads and writes the index at the head of a pack's payload, with the reader checking each range
 * before it becomes an entry.
 */
#include "loading/packs/pack_index.h"

namespace Quorvel {

Result<PackIndex> ReadPackIndex(ByteSpan payload, NameLength nameLength) {
  ByteReader whole(payload);
  // Confines `in` to the index, so a bad name length cannot run on into the files. A negative size
  // becomes a huge one, which the payload cannot hold.
  ByteReader in(whole.Take(static_cast<size_t>(whole.Int32())));
  if (!whole.Ok()) return Fail("the index is longer than the payload");

  PackIndex index{whole.Position(), {}};
  const ByteSpan files = payload.subspan(index.headEndPos);
  while (!in.AtEnd()) {
    const std::string_view name = nameLength == NameLength::Int16 ? in.SizedText<int16_t>() : in.SizedText<int32_t>();
    ByteReader file(files);
    file.Seek(static_cast<size_t>(in.Int32()));
    index.entries.push_back({name, file.Take(static_cast<size_t>(in.Int32()))});
    if (!in.Ok()) return Fail("the index is cut short");
    if (!file.Ok()) return Fail("{} lies outside the payload", name);
  }
  return index;
}

Bytes WritePackIndex(std::span<const PackEntry> entries, NameLength nameLength) {
  ByteWriter out;
  out.Int32(0);
  size_t offset = 0;
  for (const PackEntry& entry : entries) {
    nameLength == NameLength::Int16 ? out.SizedText<int16_t>(entry.name) : out.SizedText<int32_t>(entry.name);
    out.Int32(static_cast<int32_t>(offset)).Int32(static_cast<int32_t>(entry.bytes.size()));
    offset += entry.bytes.size();
  }
  // The size leaves out its own four bytes. One file named "ab" with a 16-bit length gives 2 + 2 +
  // 4 + 4 = 12, and the files start at 16.
  out.Patch(0, static_cast<int32_t>(out.Size() - sizeof(int32_t)));
  for (const PackEntry& entry : entries) out.Append(entry.bytes);
  return out.Take();
}

}  // namespace Quorvel
