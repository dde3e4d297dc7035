#pragma once

#include <array>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/light.h"

namespace Engine {

enum class AmbientMode : uint8_t { Skybox = 0, Trilight = 1, Flat = 3 };
enum class FogMode : uint8_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// Light from all directions, as second-order spherical harmonics: the colour factors of
/// 1, y, z, x, xy, yz, 3zz - 1, xz and xx - yy.
using LightProbe = std::array<Vector4, 9>;

/// The light, fog and sky of the scene.
struct RenderSettings {
  static RenderSettings& Current();

  /// Flat mode uses the sky colour alone. Skybox mode uses all three, times the intensity.
  LightProbe AmbientProbe() const;

  AmbientMode ambientMode = AmbientMode::Flat;
  Color ambientSkyColor{0.2f, 0.2f, 0.2f};
  Color ambientEquatorColor{0.1f, 0.1f, 0.1f};
  Color ambientGroundColor{0.05f, 0.05f, 0.05f};
  float ambientIntensity = 1;
  Color subtractiveShadowColor{0.42f, 0.48f, 0.63f};
  Ref<Light> sun;

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor = Color::Gray();
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;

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
