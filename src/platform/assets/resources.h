#pragma once

#include "platform/assets/asset.h"

namespace Engine {

class Archive;

/// The assets that need no download: those of the package's own archive, and those that the engine makes itself.
class Resources {
 public:
  /// Makes or finds a built-in asset, or gives null for a path that is not its own.
  using Source = Asset* (*)(std::string_view path, const Type& type);

  /// Archive::UnloadAll spares the mounted archive.
  static void Mount(Archive* package);
  static Archive* Mounted();
  /// Adding a source again is harmless.
  static void AddSource(Source source);

  /// By a path such as "TTF/Title", with or without extension. Null if there is none.
  static Asset* Load(std::string_view path, const Type& type = Asset::kType);
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, T::kType));
  }
};

}  // namespace Engine
