/*
 * Passes a scene's ambient light, fog and lightmap count through Fields, and reports values that
 * the rest of the engine has no meaning for. The checks stand right after the field they concern,
 * so they see the value just read.
 */
#include "platform/graphics/scene/scene_environment.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void SceneEnvironment::Describe(Fields& f) {
  // By value, as the engine numbers them, which leaves a gap.
  auto mode = static_cast<uint8_t>(ambientMode);
  f.Field("ambientMode", mode);
  // The cast accepts any number, so the check below must refuse those without an enumerator, such
  // as the gap at 2.
  ambientMode = static_cast<AmbientMode>(mode);
  if (ambientMode != AmbientMode::Skybox && ambientMode != AmbientMode::Trilight && ambientMode != AmbientMode::Flat) {
    f.Fail("there is no such ambient mode");
  }
  f.Field("ambientSkyColor", ambientSkyColor);
  f.Field("ambientEquatorColor", ambientEquatorColor);
  f.Field("ambientGroundColor", ambientGroundColor);
  f.Field("ambientIntensity", ambientIntensity);
  f.Field("subtractiveShadowColor", subtractiveShadowColor);
  f.Field("fog", fog);
  // The first name fills place 0, which no FogMode has, so that "Linear" lands on 1.
  f.Enum("fogMode", fogMode, {"", "Linear", "Exponential", "ExponentialSquared"});
  if (fogMode == FogMode{0}) f.Fail("there is no such fog mode");
  f.Field("fogColor", fogColor);
  f.Field("fogDensity", fogDensity);
  f.Field("fogStartDistance", fogStartDistance);
  f.Field("fogEndDistance", fogEndDistance);
  f.Field("lightmapCount", lightmapCount);
  if (lightmapCount < 0) f.Fail("a scene cannot have fewer than no lightmaps");
}

}  // namespace Engine
