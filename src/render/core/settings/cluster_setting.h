#pragma once

#include "platform/graphics/resources/shader.h"

namespace Quorvel {

/// Settings for cluster culling. The pipeline carries them; no step reads them.
class ClusterSetting : public Asset {
  ENGINE_OBJECT(ClusterSetting, Asset);

 public:
  struct SizeSetting {
    void Describe(Fields& f);

    float nearDistance = 200;
    float nearSize = 25;
    float farDistance = 1000;
    float farSize = 50;
  };

  struct CullingSizeSetting {
    void Describe(Fields& f);

    bool useSizeCulling = false;
    SizeSetting sizeSetting;
  };

  struct EarlyZSetting {
    void Describe(Fields& f);

    bool useEarlyZ = false;
    bool includeAlphaTest = false;
    bool useSizeCulling = false;
    SizeSetting sizeSetting;
  };

  /// Also keeps the early depth pass from taking anything that size culling drops.
  void MarkDirty();
  void Describe(Fields& f) override;

  bool useCluster = false;
  Ref<Shader> cullingShader;
  bool useTriangleCulling = false;
  Ref<Shader> triangleCullingShader;
  CullingSizeSetting cullingSize;
  EarlyZSetting earlyZ;
  bool isDirty = false;
};

}  // namespace Quorvel
