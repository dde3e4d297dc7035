#pragma once

#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/component.h"

namespace Quorvel {

/// Switches a scene between two sets of ambient light and lamps.
class SceneLightSwitch : public Component {
  ENGINE_OBJECT(SceneLightSwitch, Component);

 public:
  struct LightData {
    void Describe(Fields& f);

    AmbientMode ambientMode = AmbientMode::Skybox;
    float ambientIntensity = 1;
    /// The same setting as the sky colour, which wins.
    Color ambientLight;
    Color ambientSkyColor;
    Color ambientEquatorColor;
    Color ambientGroundColor;
    Ref<Cubemap> customReflection;
    bool fog = false;
    /// Active only while this set is.
    Ref<SceneObject> lightGroup;
  };

  void ActiveWarm() { Switch(cool, warm); }
  void ActiveCool() { Switch(warm, cool); }

  void Describe(Fields& f) override;

  LightData warm;
  LightData cool;

 private:
  static void Switch(const LightData& from, const LightData& to);
};

}  // namespace Quorvel
