#pragma once

#include "platform/math/color.h"

namespace Engine {

class Fields;

enum class AmbientMode : uint8_t { Skybox = 0, Trilight = 1, Flat = 3 };
enum class FogMode : uint8_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// The ambient light and the distance fog, which each scene brings with it.
struct SceneEnvironment {
  AmbientMode ambientMode = AmbientMode::Flat;
  Color ambientSkyColor{0.2f, 0.2f, 0.2f};
  Color ambientEquatorColor{0.1f, 0.1f, 0.1f};
  Color ambientGroundColor{0.05f, 0.05f, 0.05f};
  float ambientIntensity = 1;
  Color subtractiveShadowColor{0.42f, 0.48f, 0.63f};

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor = Color::Gray();
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  /// The lightmap slots that the scene was baked with. Loading it alone gives the engine that many empty ones, which
  /// the scene's own loader fills; 0 leaves the lightmaps as they are.
  int32_t lightmapCount = 0;

  void Describe(Fields& f);
};

}  // namespace Engine
