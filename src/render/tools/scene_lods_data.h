#pragma once

#include <vector>

#include "platform/graphics/resources/texture.h"
#include "platform/math/vector.h"

namespace Quorvel {

/// The levels of detail of a scene's meshes and lightmaps, as authoring tools bake them.
class SceneLODsData : public Asset {
  ENGINE_OBJECT(SceneLODsData, Asset);

 public:
  struct TransformPath {
    /// Child indices, from a root down.
    std::vector<int32_t> path;
  };

  struct SceneLODInfo {
    int32_t key = 0;
    int32_t level = 0;
    float screenSize = 0;
    std::string bundleName;
    std::string assetName;
    std::string subAssetName;
  };

  struct SceneMeshInfo {
    int32_t key = 0;
    std::string orginalGuid;
    int64_t orginalFileID = 0;
    int32_t lodCount = 0;
    float cullScreenSize = 0;
    std::vector<SceneLODInfo> lods;
  };

  struct LightMapInfo {
    int32_t level = 0;
    int32_t lightMapIndex = 0;
    Vector4 lightmapScaleOffset;
  };

  struct SceneLightMapInfo {
    std::vector<LightMapInfo> lightMapInfos;
  };

  struct LightMapTexture {
    std::vector<Ref<Texture>> lightmapColors;
  };

  struct LodScaleInLightMaps {
    std::vector<float> scales;
  };

  /// By the index of a scene object. Throws if either table lacks the entry.
  const SceneMeshInfo& GetMeshInfo(int index) const { return meshInfos.at(indexMap.at(index)); }

  void Describe(Fields& f) override;

  std::vector<TransformPath> transformPaths;
  std::vector<SceneMeshInfo> meshInfos;
  std::vector<int32_t> indexMap;
  std::vector<SceneLightMapInfo> lightMapInfos;
  std::vector<LightMapTexture> lightMapTextures;
  std::vector<LodScaleInLightMaps> lodScaleInLightMaps;
};

}  // namespace Quorvel
