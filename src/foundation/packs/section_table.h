#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/objects/object.h"

// Data in several parts opens with an int32 count and an (int32 offset, int32 size) pair for each section. Offsets
// count from the end of that table.
namespace Quorvel {

struct Section {
  /// From the start of the data, for error messages.
  size_t position = 0;
  ByteSpan bytes;
};

struct SectionTable {
  /// As stored. Each format says which count it expects; one below 1 comes with no sections.
  int32_t count = 0;
  /// The first `used` of them, or all when there are fewer.
  std::vector<Section> sections;
};

/// The sections point into `data`. Fails when the table or any of the first `used` sections lies outside it; a
/// format that knows fewer sections than a newer writer stored passes its own count and never looks at the rest.
Result<SectionTable> ReadSectionTable(ByteSpan data, size_t used = SIZE_MAX);

/// The table, then the sections back to back.
Bytes WriteSectionTable(std::span<const Bytes> sections);

}  // namespace Quorvel
