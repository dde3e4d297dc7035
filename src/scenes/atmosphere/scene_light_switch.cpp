/*
 * Swaps the current render settings between two stored sets of ambient light, reflection and fog
 * flag, and switches a group of lamps along with each. Nothing records which set is in force, so
 * asking for the same one twice just applies it again.
 */
#include "scenes/atmosphere/scene_light_switch.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

void SceneLightSwitch::LightData::Describe(Fields& f) {
  f.Enum("ambientMode", ambientMode, {"Skybox", "Trilight", "Unused", "Flat", "Custom"});
  f.Field("ambientIntensity", ambientIntensity);
  f.Field("ambientLight", ambientLight);
  f.Field("ambientSkyColor", ambientSkyColor);
  f.Field("ambientEquatorColor", ambientEquatorColor);
  f.Field("ambientGroundColor", ambientGroundColor);
  f.Field("customReflection", customReflection);
  f.Field("fog", fog);
  f.Field("lightGroup", lightGroup);
}

void SceneLightSwitch::Describe(Fields& f) {
  f.Field("warm", warm);
  f.Field("cool", cool);
}

void SceneLightSwitch::Switch(const LightData& from, const LightData& to) {
  // Off comes before on, so a group that both sets share ends up active.
  if (from.lightGroup) from.lightGroup->SetActive(false);
  RenderSettings& settings = RenderSettings::Current();
  settings.ambientMode = to.ambientMode;
  settings.ambientIntensity = to.ambientIntensity;
  settings.ambientSkyColor = to.ambientSkyColor;
  settings.ambientEquatorColor = to.ambientEquatorColor;
  settings.ambientGroundColor = to.ambientGroundColor;
  settings.customReflection = to.customReflection;
  // Only the flag changes here; the fog's colour and distances stay as they were.
  settings.fog = to.fog;
  if (to.lightGroup) to.lightGroup->SetActive(true);
}

}  // namespace Quorvel
