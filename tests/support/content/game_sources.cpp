/*
 * Writes a map of files to disk, packs such a tree by way of a temporary folder, and makes PNG
 * contents in memory.
 */
#include "tests/support/content/game_sources.h"

#include <fstream>

#include "platform/graphics/resources/picture.h"
#include "tests/support/test_paths.h"

namespace Quorvel {

void WriteSources(const GameSources& sources, const std::filesystem::path& folder) {
  // Whatever `folder` held before is lost, so no file of an earlier set gets packed with the new
  // ones.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& [path, content] : sources) {
    // A stream creates no folders, and paths may be nested. Binary mode keeps PNG bytes unchanged
    // on every platform.
    std::filesystem::create_directories((folder / path).parent_path());
    std::ofstream(folder / path, std::ios::binary) << content;
  }
}

Engine::Result<Pack::Summary> PackSources(const GameSources& sources, const std::filesystem::path& out) {
  const Engine::TempFolder folder;
  WriteSources(sources, folder.Path());
  return Pack::PackGame(folder.Path(), out);
}

std::string PngFile(int width, int height, Engine::Color32 color) {
  return std::string(Engine::AsText(Engine::EncodePng(Engine::Picture::Filled(width, height, color))));
}

}  // namespace Quorvel
