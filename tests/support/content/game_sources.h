#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/math/color.h"
#include "tools/pack/packer.h"

namespace Quorvel {

/// A game's source tree, written inline: file contents by relative path.
using GameSources = std::map<std::string, std::string>;

/// Makes `folder` hold exactly these files.
void WriteSources(const GameSources& sources, const std::filesystem::path& folder);
/// Packs them into `out`/package and `out`/cdn.
Engine::Result<Pack::Summary> PackSources(const GameSources& sources, const std::filesystem::path& out);

/// The content of a PNG file of one colour.
std::string PngFile(int width, int height, Engine::Color32 color = Engine::Color32::White());

}  // namespace Quorvel
