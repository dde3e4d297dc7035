#pragma once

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
  std::vector<Section> sections;
};

/// The sections point into `data`. Fails when the table or any section lies outside it.
Result<SectionTable> ReadSectionTable(ByteSpan data);

/// The table, then the sections back to back.
Bytes WriteSectionTable(std::span<const Bytes> sections);

}  // namespace Quorvel
