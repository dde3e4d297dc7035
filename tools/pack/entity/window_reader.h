#pragma once

#include <functional>

#include "platform/objects/object.h"
#include "tools/pack/entity/window_source.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel::Pack {

class Context;

/// How the source's material names become positions in the material table. Whoever packs that table fills in the
/// run's `context.Shared<MaterialNames>()` before any template is imported.
struct MaterialNames {
  std::function<int32_t(const JsonNode& name)> idOf;
  /// The material as an asset, for classic components. May be left empty.
  std::function<Object*(int32_t id)> assetOf;
};

/// Reads a tree of nodes with entity components, as docs/entities.md describes it. Throws SourceError.
WindowSource ReadWindow(Context& context, const JsonNode& root, std::string_view defaultName);

}  // namespace Quorvel::Pack
