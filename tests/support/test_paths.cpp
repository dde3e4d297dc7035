/*
 * Gives the source and program paths fixed when the tests were compiled, and ties a folder's life
 * to an object.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>
#include <stdexcept>

namespace Engine {

std::filesystem::path SourceFolder() { return QUORVEL_SOURCE_DIR; }

std::filesystem::path ProgramPath(std::string_view name) { return std::filesystem::path(QUORVEL_BIN_DIR) / name; }

TempFolder::TempFolder() {
  // mkdtemp overwrites the X's in place, so `pattern` must be writable and names the real folder
  // afterwards.
  std::string pattern = std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace Engine
