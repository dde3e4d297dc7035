#pragma once

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/component.h"

namespace Engine {

enum class ReflectionProbeMode : uint8_t { Baked, Realtime, Custom };

/// The surroundings of a box of space, as a cube map. It only holds them: a material that wants them is given them.
class ReflectionProbe : public Component {
  ENGINE_OBJECT(ReflectionProbe, Component);

 public:
  void Describe(Fields& f) override {
    f.Enum("mode", mode, {"Baked", "Realtime", "Custom"});
    f.Field("customBakedTexture", customBakedTexture);
    f.Field("importance", importance);
    f.Field("intensity", intensity);
    f.Field("blendDistance", blendDistance);
    f.Field("size", size);
    f.Field("center", center);
  }

  ReflectionProbeMode mode = ReflectionProbeMode::Baked;
  Ref<Texture> customBakedTexture;
  int32_t importance = 1;
  float intensity = 1;
  float blendDistance = 1;
  Vector3 size{10, 10, 10};
  /// From the object's position.
  Vector3 center;
};

}  // namespace Engine
