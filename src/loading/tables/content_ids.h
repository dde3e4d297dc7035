#pragma once

#include "platform/assets/fields/fields.h"

// Stored data names downloaded assets and table materials by number; source files name them by file.
namespace Quorvel {

enum class ContentId { Asset, Material };

/// A source form that can turn a file's name into its number.
class ContentIdSource {
 public:
  virtual void VisitContentId(std::string_view name, int32_t& id, ContentId kind) = 0;

 protected:
  ~ContentIdSource() = default;
};

inline void DescribeId(Fields& f, std::string_view name, int32_t& id, ContentId kind) {
  auto* source = dynamic_cast<ContentIdSource*>(&f);
  source ? source->VisitContentId(name, id, kind) : f.Field(name, id);
}

}  // namespace Quorvel
