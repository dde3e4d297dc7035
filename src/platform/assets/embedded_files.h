#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Engine {

struct EmbeddedEntry {
  std::string_view name;
  std::string_view text;
};

/// The files of every shaders/ and lua/ folder under src/, which the build compiles in. Sorted by name.
std::span<const EmbeddedEntry> EmbeddedFiles();

/// One of them by its file name without folders, such as "unlit.shader".
inline std::optional<std::string_view> EmbeddedFile(std::string_view name) {
  for (const EmbeddedEntry& file : EmbeddedFiles()) {
    if (file.name == name) return file.text;
  }
  return std::nullopt;
}

}  // namespace Engine
