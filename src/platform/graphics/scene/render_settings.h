#pragma once

#include <array>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/light.h"
#include "platform/graphics/scene/scene_environment.h"

namespace Engine {

/// Light from all directions, as second-order spherical harmonics: the colour factors of
/// 1, y, z, x, xy, yz, 3zz - 1, xz and xx - yy.
using LightProbe = std::array<Vector4, 9>;

/// The light, fog and sky of the scene.
struct RenderSettings : SceneEnvironment {
  static RenderSettings& Current();

  /// Flat mode uses the sky colour alone. Skybox mode uses all three, times the intensity.
  LightProbe AmbientProbe() const;
  /// Takes a scene's ambient light and fog, and its empty lightmap slots when it has any; the rest stays.
  void SetEnvironment(const SceneEnvironment& environment) {
    static_cast<SceneEnvironment&>(*this) = environment;
    if (environment.lightmapCount > 0) lightmaps.assign(static_cast<size_t>(environment.lightmapCount), nullptr);
  }

  Ref<Light> sun;

  /// Its pass 0 is drawn on Mesh::FullscreenQuad, as in the shader "Quorvel/Sky".
  Ref<Material> skybox;
  Ref<Cubemap> customReflection;
  float reflectionIntensity = 1;

  std::vector<Ref<Texture>> lightmaps;
};

enum class AnisotropicFiltering : int32_t { Disable, Enable, ForceEnable };

/// The switches that a quality level sets. Of these the graphics layer itself reads only `vSyncCount`.
struct QualitySwitches {
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  int32_t antiAliasing = 0;
  bool billboardsFaceCameraPosition = true;
  /// Bones for each vertex.
  int32_t blendWeights = 4;
  /// Screen refreshes that a frame waits for; 0 does not wait.
  int32_t vSyncCount = 1;
  float lodBias = 2;
  int32_t maximumLODLevel = 0;
  int32_t particleRaycastBudget = 4096;
  int32_t maxQueuedFrames = 2;
  /// In milliseconds, and in megabytes.
  int32_t asyncUploadTimeSlice = 2;
  int32_t asyncUploadBufferSize = 4;
};

/// What the player's quality level asks of the graphics layer.
struct QualitySettings : QualitySwitches {
  static QualitySettings& Current();

  /// How many of the sharpest levels of each texture with mips go unused.
  int textureMipLimit = 0;
};

}  // namespace Engine
