#pragma once

#include <array>
#include <vector>

#include "platform/graphics/light.h"
#include "platform/graphics/material.h"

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

/// What the player's quality level asks of the graphics layer.
struct QualitySettings {
  static QualitySettings& Current();

  /// How many of the sharpest levels of each texture with mips go unused.
  int textureMipLimit = 0;
  /// Screen refreshes that a frame waits for; 0 does not wait.
  int vSyncCount = 1;
};

}  // namespace Engine
