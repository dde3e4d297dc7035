#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/io/bytes.h"

namespace Quorvel::Pack {

class Context;

/// Declares the template "name.prefab" for each "name.entity.json" under content/. Importing one adds its tree to its
/// bundle's blob, and stores its classic form in the bundle itself.
void DeclareEntityTemplates(Context& context);
/// Publishes the blobs and writes their index.
void WriteEntityData(Context& context);

struct EntityIndexRow {
  std::string name;
  std::string md5;
  /// The bundles whose templates the blob holds, by their ids in the start-up string pool.
  std::vector<int32_t> bundleIds;
};

/// The index section, with the blob of the first row inline.
Engine::Bytes WriteEntityIndex(std::span<const EntityIndexRow> rows, Engine::ByteSpan inlineBlob);

}  // namespace Quorvel::Pack
