/*
 * Keeps two process-wide folder paths and works out a default for the data one. Both setters
 * normalise what they are given. The strings have no lock, so set them before other threads read
 * them.
 */
#include "platform/io/folders.h"

#include <cstdlib>
#include <filesystem>

namespace Engine {
namespace {

std::string packageFolder;
std::string dataFolder;

std::string Normalize(const std::string& path) {
  if (path.empty()) return path;
  std::string normal = std::filesystem::absolute(path).lexically_normal();
  // "/a/b/../c/" ends up as "/a/c", while a lone "/" keeps its slash.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

const std::string& Folders::Package() { return packageFolder; }

void Folders::SetPackage(const std::string& path) { packageFolder = Normalize(path); }

const std::string& Folders::Data() { return dataFolder; }

void Folders::SetData(const std::string& path) { dataFolder = Normalize(path); }

std::string Folders::DefaultData() {
  std::filesystem::path base = Variable("XDG_DATA_HOME");
  // An XDG_DATA_HOME that is set but empty counts as unset.
  if (base.empty()) base = std::filesystem::path(Variable("HOME")) / ".local/share";
  return Normalize(base / "quorvel");
}

}  // namespace Engine
