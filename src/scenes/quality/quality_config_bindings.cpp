/*
 * Publishes the quality settings to script in a single call that fills the module it is given and
 * keeps no state of its own. QualityConfig gets static entries for the current instance and level,
 * methods that look levels up, and switches that write straight into Cameras, Effects and UILods
 * without passing through QualityConfig. Script finds the entries by their string names, so the
 * spellings, odd ones included, are part of the interface.
 */
#include "platform/script/script_module.h"
#include "pools/lods/ui_lods.h"
#include "render/core/cameras.h"
#include "render/modules/effects.h"
#include "scenes/quality/quality_config.h"

namespace Quorvel {

void BindQualityConfig(ScriptModule& m) {
  m.Class<QualityLevel>("QualityLevel").Property("Name", [](const QualityLevel& level) { return level.name; });
  m.Class<QualityControlActive>("QualityControlActive");

  auto config = m.Class<QualityConfig>("QualityConfig");
  config.StaticProperty("Instance", &QualityConfig::Instance, &QualityConfig::SetInstance)
      .StaticProperty("QualityLevel", &QualityConfig::GetQualityLevel, &QualityConfig::SetQualityLevel)
      // Gives the number that UnlistenQualtiy takes.
      .Function("ListenQualityChanged",
                [](const ScriptFunction& callback) {
                  // An empty callback is not registered and gives 0. A real one gives its number
                  // as a double, which is exact for integers up to 2 to the power 53;
                  // UnlistenQualtiy turns it back into an int64_t.
                  return callback ? static_cast<double>(QualityConfig::ListenQualityChanged(callback)) : 0;
                })
      .Function("UnlistenQualtiy", [](double node) { QualityConfig::UnlistenQualtiy(Math::ToInt<int64_t>(node)); })
      // A copy, by index or by name.
      .Method(
          "GetLevel", [](QualityConfig& self, int index) { return self.GetLevel(index); },
          [](QualityConfig& self, std::string_view name) {
            const QualityLevel* level = self.GetLevel(name);
            // An unknown name gives an empty optional, so the null pointer is never dereferenced.
            return level ? std::optional(*level) : std::nullopt;
          })
      .Function("ForceOnEnable", &QualityConfig::ForceOnEnable)
      .Function("OnGameStop", &QualityConfig::OnGameStop)
      .Function("ClearInstance", &QualityConfig::ClearInstance)
      .Function("SetEnableShadow", &QualityConfig::SetEnableShadow)
      .Method("EnableShadow", &QualityConfig::EnableShadow)
      .Function("SetIsUseHdr", &Cameras::SetMainCameraIsUseHdr)
      .Function("SetMainCameraScale", &Cameras::SetMainCameraScale)
      .Function("SetIsDynamicSimulationSpeedOff",
                [](bool off) { Effects::Instance().isDynamicSimulationSpeedOff = off; })
      // Whatever its name says, true switches the low-detail textures on.
      .Function("SetIsDisableEffectLODTexture", [](bool value) { Effects::isUseLodTexture = value; })
      // And here true switches the level of detail off.
      .Function("SetIsUseUILod", [](bool value) { UILods::SetIsUse(!value); });

  // Older scripts still call these.
  for (const char* name : {"SetEnableScreenShadow", "EnableScreenShadow", "SetIsUseRemakeEffect", "SetMainRTFactor",
                           "SetIsUseFullResolution", "SetIsDisableAllEffect"}) {
    // The 0 returned is the number of results in a Lua C function: the call goes through, ignores
    // its arguments and hands back no value.
    config.RawFunction(name, ScriptCallable::Holding(0, 0, [](lua_State*, const ScriptCallable&) { return 0; }));
  }
}

}  // namespace Quorvel
