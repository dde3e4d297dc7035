#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/packs/shared_buffers.h"
#include "foundation/text/string_map.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Strings by id, as binary tables store them: an int32 count, the int32 start of each string counted from the byte
/// after the count, then all the UTF-8 text without terminators. Empty by default.
class StringTable {
 public:
  /// Checks every offset and copies the section into a shared buffer of the given name.
  static Result<StringTable> Read(ByteSpan section, std::string bufferName);

  StringTable() = default;
  StringTable(StringTable&& other) noexcept;
  StringTable& operator=(StringTable&& other) noexcept;
  /// Gives the buffer back.
  ~StringTable();

  int Count() const { return count_; }
  /// Empty for an id out of range. The view lives as long as the table.
  std::string_view Get(int id) const;

 private:
  SharedBufferPtr text_;
  int count_ = 0;
};

/// The packer's side of StringTable.
class StringTableWriter {
 public:
  /// Ids count up from 0; a text added before keeps its id.
  int Add(std::string_view text);
  int Count() const { return static_cast<int>(strings_.size()); }
  Bytes Write() const;

 private:
  std::vector<std::string> strings_;
  StringMap<int> idByText_;
};

}  // namespace Quorvel
