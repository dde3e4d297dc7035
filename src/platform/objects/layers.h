#pragma once

#include <string_view>

namespace Engine {

/// The names of the 32 layers that scene objects lie in.
class Layers {
 public:
  static constexpr int kCount = 32;

  /// -1 for a name that no layer has.
  static int NameToLayer(std::string_view name);
  /// Empty for a layer without a name.
  static std::string_view LayerToName(int layer);
};

}  // namespace Engine
