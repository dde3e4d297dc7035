/*
 * Groups the level-of-detail values by the work they are for, with a default for each number and
 * switch, while the shader reference starts empty.
 */
#pragma once

#include "platform/graphics/resources/shader.h"

namespace Quorvel {

/// Settings for levels of detail. The pipeline carries them; no step reads them.
class LodSetting : public Asset {
  ENGINE_OBJECT(LodSetting, Asset);

 public:
  struct LoadSetting {
    void Describe(Fields& f);

    int32_t loadMeshPerFrame = 5;
    int32_t asyncLoadThreadCount = 5;
    int32_t cacheTime = 120;
  };

  struct CpuCullingSetting {
    void Describe(Fields& f);

    float screenSizeMulFactor = 1;
    float cullMulFactor = 1;
    int32_t levelOffset = 0;
    int32_t jobDelayFrame = 0;
    int32_t updateSceneObjPerFrame = 50;
    float minDistance = 25;
  };

  // Keeps its own factors and minimum distance: a change to those in CpuCullingSetting does not
  // reach these, although both start out equal.
  struct GpuCullingSetting {
    void Describe(Fields& f);

    Ref<Shader> cullingShader;
    float screenSizeMulFactor = 1;
    float cullMulFactor = 1;
    float shaderMidLodDistance = 100;
    float shaderMidLodScreenSizeMulFactor = 1;
    float shadowCasterScreenSizeMulFactor = 1;
    int32_t budgetPerFrame = 10000;
    float minDistance = 25;
  };

  struct Analyze {
    void Describe(Fields& f);

    bool off = false;
  };

  // The pipeline asset calls this from its own MarkDirty, and so also whenever it creates a
  // pipeline.
  void MarkDirty() { isDirty = true; }
  void Describe(Fields& f) override;

  LoadSetting loadSetting;
  CpuCullingSetting cpuCullingSetting;
  GpuCullingSetting gpuCullingSetting;
  Analyze analyze;
  bool useGPUDriven = true;
  bool isDirty = false;
};

}  // namespace Quorvel
