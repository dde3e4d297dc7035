#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/resources/shader.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel::Pack {

class Context;

/// A material file, checked against its shader.
struct MaterialSource {
  struct Property {
    const Engine::ShaderProperty* declared = nullptr;
    /// For a texture, its scale and offset.
    Engine::Vector4 value;
    std::optional<JsonNode> texture;
    std::optional<JsonNode> reducedTexture;
  };

  static MaterialSource Read(Context& context, const JsonNode& root);

  Engine::Shader* shader = nullptr;
  int16_t renderQueue = 0;
  /// Sorted.
  std::vector<std::string> keywords;
  std::vector<Property> properties;
  bool asAsset = false;
};

}  // namespace Quorvel::Pack
