#pragma once

#include "platform/graphics/resources/shader.h"

namespace Quorvel {

/// The depth pyramid of the main camera.
struct HizSetting {
  enum class HizResolution : int32_t { SIZE_1024_512, SIZE_512_256, SIZE_256_128 };

  void Describe(Fields& f);

  bool useHiz = false;
  /// Builds it with kernels where the device can, instead of with draws.
  bool isGPUDriven = true;
  /// Null for the built-in ones.
  Ref<Shader> genHizMipmapCS;
  Ref<Shader> genHizMipmap;
  HizResolution hizResolution = HizResolution::SIZE_512_256;
  int32_t maxMipmapCount = 9;
};

/// Only `hiz` is read; the rest is carried for a game's own culling shaders.
class CullingSetting : public Asset {
  ENGINE_OBJECT(CullingSetting, Asset);

 public:
  void Describe(Fields& f) override;

  HizSetting hiz;
  struct {
    bool useSize = false;
    float cullingNear = 0;
    float screenSizeCulling = 0.01f;
  } sizeCulling;
  bool useFrustum = true;
};

/// The names that the pyramid's shaders and a game's culling shaders use.
namespace CullingShaderID {
inline const PropertyId SourceTex = "_SourceTex", DestTex = "_DestTex", DepthMap = "_DepthMap",
                        HizMipmapParams = "_HizMipmapParams", LastCameraVPMatrix = "_LastCameraVPMatrix",
                        CameraVPMatrix = "_CameraVPMatrix", FrustumPlanes = "_FrustumPlanes",
                        FrusutmBoundsMinPos = "_FrusutmBoundsMinPos", FrusutmBoundsMaxPos = "_FrusutmBoundsMaxPos",
                        CameraParams = "_CameraParams", CameraDir = "_CameraDir", CameraPosition = "_CameraPosition",
                        HizMipmap = "_HizMipmap", IsUseHizCulling = "_IsUseHizCulling",
                        IsUseFrustumCulling = "_IsUseFrustumCulling", IsUseSizeCulling = "_IsUseSizeCulling",
                        IsUseBackfaceCulling = "_IsUseBackfaceCulling", CullingSizeParams = "_CullingSizeParams",
                        HizResParams = "_HizResParams";
}

}  // namespace Quorvel
