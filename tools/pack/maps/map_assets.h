#pragma once

#include <map>
#include <string>

#include "platform/math/color.h"
#include "tools/pack/source/json_node.h"

namespace Engine {
class Mesh;
class Texture2D;
}  // namespace Engine

namespace Quorvel::Pack {

class Context;

/// Makes the assets that the packer derives for one map. Where an id is given back, it is one of the asset database.
class MapAssets {
 public:
  struct TextureIds {
    int32_t full;
    int32_t reduced;
  };

  MapAssets(Context& context, std::string file, std::string_view sceneName);

  /// Copies the named mesh into the bundle of that size class, once, and gives its number in the map.
  int16_t AddMesh(const JsonNode& name, uint8_t sizeType);
  /// A small copy of the named picture. Maps that share a picture share the copy. 0 for any other kind of texture.
  int32_t AddReduced(const JsonNode& name);
  TextureIds AddPicture(const JsonNode& name);
  /// A sky picture that blends from the horizon up, and keeps the horizon's colour below it.
  TextureIds AddSkyGradient(Engine::Color horizon, Engine::Color zenith);
  /// A sphere for a panorama picture.
  int32_t AddDome();
  /// For a map without a lightmap, which the client would report.
  TextureIds AddBlankLightmap();

 private:
  template <class T, class... Args>
  std::pair<T&, int32_t> AddLowDetail(std::string_view name, Args&&... args);

  Context& context_;
  std::string file_;
  std::string meshDirectory_;
  std::string lowDetailBundle_;
  std::map<std::pair<const Engine::Mesh*, uint8_t>, int16_t> meshIds_;
};

}  // namespace Quorvel::Pack
