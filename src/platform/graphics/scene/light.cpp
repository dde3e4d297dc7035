/*
 * Tracks the enabled lights in one shared list and names the fields that a light stores. OnEnable
 * and OnDisable edit the vector that All exposes directly, without a copy.
 */
#include "platform/graphics/scene/light.h"

#include "platform/assets/fields/fields.h"

namespace Engine {
namespace {

std::vector<Light*> active;

}  // namespace

std::span<Light* const> Light::All() { return active; }

void Light::OnEnable() { active.push_back(this); }

// Erasing moves the later lights down one place and so keeps the order of enabling, which swapping
// in the last one would break.
void Light::OnDisable() { std::erase(active, this); }

void Light::Describe(Fields& f) {
  // Names stand at their enumerators' values, so "Point" must stay third to match 2.
  f.Enum("lightType", type, {"Spot", "Directional", "Point", "Area", "Disc"});
  f.Field("color", color);
  f.Field("intensity", intensity);
  f.Field("range", range);
  f.Field("spotAngle", spotAngle);
  f.Enum("renderMode", renderMode, {"Auto", "ForcePixel", "ForceVertex"});
  f.Field("cullingMask", cullingMask);
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Enum("bakeType", bakeType, {"Realtime", "Mixed", "Baked"});
  f.Enum("mixedLightingMode", mixedLightingMode, {"IndirectOnly", "Subtractive", "Shadowmask"});
  f.Enum("shadows", shadows, {"None", "Hard", "Soft"});
  f.Field("shadowStrength", shadowStrength);
  f.Field("shadowResolution", shadowResolution);
  f.Field("shadowBias", shadowBias);
  f.Field("shadowNormalBias", shadowNormalBias);
  f.Field("shadowNearPlane", shadowNearPlane);
}

}  // namespace Engine
