/*
 * Holds the shared render and quality settings, each made on the first call of its Current, and
 * turns the ambient colours into a light probe.
 */
#include "platform/graphics/scene/render_settings.h"

namespace Engine {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

LightProbe RenderSettings::AmbientProbe() const {
  if (ambientMode == AmbientMode::Flat) return {ToVector4(ambientSkyColor)};

  // The parabola in y through the three colours, with yy = 1/3 - (3zz - 1)/6 - (xx - yy)/2.
  const float scale = ambientMode == AmbientMode::Skybox ? ambientIntensity : 1;
  const Vector4 sky = ToVector4(ambientSkyColor) * scale;
  const Vector4 equator = ToVector4(ambientEquatorColor) * scale;
  const Vector4 ground = ToVector4(ambientGroundColor) * scale;
  const Vector4 bend = (sky + ground) / 2 - equator;
  // Straight up the terms add to sky, straight down to ground, and at y = 0 the bend terms cancel
  // and leave equator.
  return {equator + bend / 3, (sky - ground) / 2, {}, {}, {}, {}, -bend / 6, {}, -bend / 2};
}

QualitySettings& QualitySettings::Current() {
  static QualitySettings settings;
  return settings;
}

}  // namespace Engine
