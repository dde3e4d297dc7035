/*
 * Holds the terrain options as one tree of plain structs, split into `patch` and `detail`, with
 * defaults given by the member initialisers. The structs are nested by value, so copying a group
 * copies its options, while shaders are held through Ref. Each struct has its own Describe, which
 * has to be kept in step with its members.
 */
#pragma once

#include <vector>

#include "render/core/settings/quality_setting.h"

namespace Quorvel {

/// Settings for terrain. No step reads them; the quality options read and write `detail.cpuSetting.isSync`.
class TerrainSetting : public Asset {
  ENGINE_OBJECT(TerrainSetting, Asset);

 public:
  struct PatchMeshLod {
    void Describe(Fields& f);

    int32_t level = 0;
    float cameraDistance = 0;
    float height = 0;
  };

  struct PatchAnalyze {
    void Describe(Fields& f);

    bool off = false;
    bool useBakeInfoInEdit = false;
  };

  struct PatchSetting {
    void Describe(Fields& f);

    Ref<Shader> shader;
    Ref<Shader> cullingShader;
    bool useMeshLod = false;
    std::vector<PatchMeshLod> patchMeshLods;
    bool useShaderLod = false;
    bool useBakeInfoInMobile = false;
    PatchAnalyze analyze;
    bool useGPUDriven = true;
    bool usePreZPass = false;
  };

  struct MeshLod {
    void Describe(Fields& f);

    bool useMeshLod = false;
    // Braces fill MinMaxFloat in declaration order, so `min` is 200 and `max` is 300. Nothing in
    // the type keeps `min` below `max`.
    MinMaxFloat cameraDistance{200, 300};
  };

  struct ShaderLod {
    void Describe(Fields& f);

    bool useShaderLod = false;
    MinMaxFloat cameraDistance{200, 300};
  };

  struct DetailLod {
    void Describe(Fields& f);

    bool useLod = false;
    MinMaxFloat cameraDistance{200, 300};
  };

  struct DetailDensityCulling {
    void Describe(Fields& f);

    bool useDensityCulling = false;
    MinMaxFloat distance{32, 256};
    MinMaxFloat density{0.2f, 1};
    float mulDensity = 1;
    int32_t tileSize = 4;
  };

  struct SizeCulling {
    void Describe(Fields& f);

    bool useSizeCulling = false;
    float cullingNear = 100;
    float screenSizeCulling = 0.01f;
  };

  struct GpuSetting {
    void Describe(Fields& f);

    Ref<Shader> cullingShader;
    int32_t maxCount = 65535;
    DetailDensityCulling densityCulling;
    SizeCulling sizeCulling;
    DetailLod detailLod;
  };

  struct CpuSetting {
    void Describe(Fields& f);

    // A separate copy from the one in GpuSetting: changing the culling values for one path leaves
    // the other as it was.
    DetailDensityCulling densityCulling;
    SizeCulling sizeCulling;
    MeshLod meshLod;
    ShaderLod shaderLod;
    int32_t maxStrideCost = 0;
    bool isSync = false;
  };

  struct DetailAnalyze {
    void Describe(Fields& f);

    bool off = false;
  };

  struct DetailSetting {
    void Describe(Fields& f);

    GpuSetting gpuSetting;
    CpuSetting cpuSetting;
    DetailAnalyze analyze;
    bool useGPUDriven = true;
    int32_t gpuDrivenThresholdCount = 0;
    int32_t instaningThresoldCount = 32;
    bool usePreZPass = false;
  };

  // Only raises the flag. No method of this class lowers it, so code that reacts to the change has
  // to reset `isDirty` itself.
  void MarkDirty() { isDirty = true; }
  void Describe(Fields& f) override;

  PatchSetting patch;
  DetailSetting detail;
  bool isDirty = false;
};

}  // namespace Quorvel
