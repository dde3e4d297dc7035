#pragma once

#include "entity/data/record_fields.h"

namespace Quorvel {

class RGUIData;

/// Fills in a record from its bytes, resolving ids against the pools that the blob has read so far.
class RecordReader final : public RecordFields {
 public:
  /// `binary` reads the record's bytes, and holds the reason if the record is refused.
  RecordReader(Fields& binary, const RGUIData& data) : RecordFields(binary), data_(data) {}

 private:
  void VisitPooled(std::string_view name, Pooled value, size_t idSize) override;
  void VisitNamed(std::string_view name, Table table, int32_t& value, size_t idSize) override;

  int32_t ReadId(std::string_view name, size_t idSize);

  const RGUIData& data_;
};

}  // namespace Quorvel
