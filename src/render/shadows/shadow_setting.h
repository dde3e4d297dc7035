#pragma once

#include "platform/graphics/resources/shader.h"
#include "render/core/shader_names.h"

namespace Quorvel {

enum class ShadowmapResolution : int32_t { Resolution2048, Resolution1024 };
enum class ShadowCascadesOption : int32_t { NoCascades, TwoCascades, FourCascades };

/// The shadows of the main light.
struct PipelineShadowSetting {
  /// Brings the splits into order and into range.
  void Update();
  int GetCascadesCount() const;
  int GetShadowmapResoulution() const;

  void Describe(Fields& f);

  bool isSupportShadow = false;
  /// Counts only for a light that asks for soft shadows.
  bool isSupportSoftShadow = false;
  /// A renderer needs one of these bits to cast a shadow.
  uint32_t renderingLayerMask = RenderingLayerMask::ShadowCaster;
  /// Both in texels of the map.
  float shadowDepthBias = 1;
  float shadowNormalBias = 1;
  float shadowDistance = 70;
  ShadowmapResolution shadowmapResolution = ShadowmapResolution::Resolution2048;
  ShadowCascadesOption shadowCascades = ShadowCascadesOption::FourCascades;
  /// Where each cascade ends, in percent of the shadow distance.
  float csSplit1 = 3.35f;
  float csSplit2 = 10;
  float csSplit3 = 23.35f;
  /// Darkens the finished opaque image, so that the surfaces' own shaders need not sample the map.
  bool useScreenShadow = false;
  /// Null for the built-in one.
  Ref<Shader> screenShadowShader;
  float screenShadowIntensity = 0.5f;
};

}  // namespace Quorvel
