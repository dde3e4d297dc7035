#pragma once

#include <span>

#include "platform/math/color.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// Area and disc lights exist only in lightmaps.
enum class LightType : uint8_t { Spot, Directional, Point, Area, Disc };
enum class LightShadows : uint8_t { None, Hard, Soft };
enum class LightRenderMode : uint8_t { Auto, ForcePixel, ForceVertex };
/// How a light went into the lightmaps. A baked one adds nothing at run time.
enum class LightBakeType : uint8_t { Realtime, Mixed, Baked };
enum class MixedLightingMode : uint8_t { IndirectOnly, Subtractive, Shadowmask };

/// Shines along its transform's z axis, or from its position.
class Light : public Component {
  ENGINE_OBJECT(Light, Component);

 public:
  /// The active ones, in the order enabled. Do not hold it across a call that may enable or disable one.
  static std::span<Light* const> All();

  Color FinalColor() const { return color * intensity; }

  void Describe(Fields& f) override;

  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  LightRenderMode renderMode = LightRenderMode::Auto;
  /// One bit for each layer that it lights.
  int32_t cullingMask = -1;
  uint32_t renderingLayerMask = 1;
  LightBakeType bakeType = LightBakeType::Realtime;
  MixedLightingMode mixedLightingMode = MixedLightingMode::IndirectOnly;

  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
  /// 0 (low) to 3 (very high), or -1 to follow the quality settings.
  int32_t shadowResolution = -1;
  float shadowBias = 0.05f;
  float shadowNormalBias = 0.4f;
  float shadowNearPlane = 0.2f;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
