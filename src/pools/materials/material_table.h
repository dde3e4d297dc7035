#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/resources/property_id.h"
#include "platform/io/bytes.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {
class Material;
}

namespace Quorvel {

/// The materials of all renderers, as data: one section of the start-up configuration. Records name each other by
/// position, and in a table that has been read every such position is valid.
struct MaterialTable {
  enum class SerializeID {
    PropertieNamePool,
    Float4Pool,
    PropertiesPool,
    TexturesPool,
    KeywordsPool,
    ShaderNamePool,
    MaterialData,
    MiscABMaterial,
    Max,
  };
  enum class PropertyType : uint8_t { Float, Color, Vector, ScaleOffset };

  struct PropertyName {
    std::string name;
    int32_t strId = 0;
    PropertyId id;
  };
  struct PropertyItem {
    int16_t nameIndex = 0;
    PropertyType type = PropertyType::Float;
    float value = 0;
    int16_t float4Index = 0;

    auto operator<=>(const PropertyItem&) const = default;
  };
  struct TextureItem {
    int16_t nameIndex = 0;
    int32_t guidStrId = 0;
    /// The reduced texture; below 1 if there is none.
    int32_t guidStrIdLod1 = 0;

    auto operator<=>(const TextureItem&) const = default;
  };
  struct ShaderItem {
    std::string name;
    /// Its default values, in `propertiesPools`.
    int16_t defaultsIndex = 0;
  };
  struct MaterialDataItem {
    int16_t shaderIndex = 0;
    int16_t keywordIndex = 0;
    int16_t propertiePoolIndex = 0;
    int16_t renderQueue = 0;
    std::vector<uint16_t> textureIndices;
  };
  struct NamedMaterial {
    int32_t nameStrId = 0;
    int32_t materialId = 0;
  };

  /// False, with the reason logged and the table as it was, for bytes that are cut short or that contradict themselves.
  bool Read(ByteSpan section);
  Bytes Write() const;

  /// Queue, keywords and values. Textures are set when they have been downloaded.
  void Apply(Material& material, const MaterialDataItem& record) const;
  /// Puts back the shader's default values and empties its texture slots. Queue and keywords stay.
  void Reset(Material& material, const ShaderItem& shader) const;

  std::vector<PropertyName> propertyNamePools;
  std::vector<Vector4> float4Pools;
  std::vector<std::vector<PropertyItem>> propertiesPools;
  std::vector<TextureItem> texturePools;
  std::vector<std::vector<PropertyId>> keywordsPools;
  std::vector<ShaderItem> shaders;
  /// By material id. The first is never built.
  std::vector<MaterialDataItem> matDatas;
  std::vector<NamedMaterial> miscAbMaterials;
};

/// The asset, in the archive "shaders", that brings a shader along: "Game/Glow" gives "game_glow.mat".
std::string TemplateMaterialName(std::string_view shaderName);

}  // namespace Quorvel
