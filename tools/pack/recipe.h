#pragma once

#include <span>
#include <string_view>

#include "platform/objects/object.h"

// The three tables that say what the packer does. A new kind of content adds its lines to recipe.cpp.
namespace Quorvel::Pack {

class Context;
struct SourceAsset;

/// Turns the source files with one ending into assets. Of several that fit a file, the longest ending wins.
struct Importer {
  /// Lower case. The asset is named after the file, less a final ".json".
  std::string_view ending;
  void (*import)(Context& context, SourceAsset& asset);
};

/// A setting asset that the client expects in "misc/bundle". It gets its default values unless the game has its own.
struct DefaultSetting {
  std::string_view name;
  const Type* type;
};

using BuildStep = void (*)(Context& context);

std::span<const Importer> Importers();
std::span<const DefaultSetting> DefaultSettings();
/// In the order in which they run.
std::span<const BuildStep> BuildSteps();

}  // namespace Quorvel::Pack
