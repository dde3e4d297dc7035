#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/objects/object.h"

// The payload of a pack of named files: the index's int32 size; for each file its name, int32 offset from the index's
// end and int32 size; then the files.
namespace Quorvel {

/// The width of the length before each name: 16 bits in packs of bundles, 32 in packs of scripts.
enum class NameLength { Int16, Int32 };

struct PackEntry {
  std::string_view name;
  ByteSpan bytes;
};

struct PackIndex {
  /// Where the index ends in the payload.
  size_t headEndPos = 0;
  std::vector<PackEntry> entries;
};

/// The entries point into `payload`. Fails if any lies outside it.
Result<PackIndex> ReadPackIndex(ByteSpan payload, NameLength nameLength);
/// A whole payload.
Bytes WritePackIndex(std::span<const PackEntry> entries, NameLength nameLength);

}  // namespace Quorvel
