#pragma once

#include "platform/math/gradient.h"
#include "platform/objects/behaviour.h"

namespace Engine {
class Cubemap;
class Material;
class Shader;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Quorvel {

/// Makes the scene's sky from a gradient that runs from the horizon to the zenith, with a sun, a moon and stars.
class Sky : public Behaviour {
  ENGINE_OBJECT(Sky, Behaviour);

 public:
  Sky();

  const Gradient& SkyGradient() const { return sky_.gradient; }
  void SetGradient(const Gradient& gradient) { sky_.SetKeys(gradient); }

  /// Begins to fade to a second gradient. Null is refused with a warning, as are the two below outside a fade.
  void StartBlending(const Gradient* gradient);
  void UpdateBlending(float factor);
  /// The second gradient becomes the sky's own.
  void StopBlending();

  void Describe(Fields& f) override;

  /// Such as "Quorvel/GradientSky". Without one the component switches itself off.
  Ref<Shader> SkyboxShader;
  /// How many samples are taken of a gradient: a power of two from 32 to 1024.
  int32_t TextureSize = 32;
  Color SunColor{0.51f, 0.32f, 0.03f, 1};
  float SunOffset = 0;
  Ref<Texture> MoonTex;
  float MoonRotX = 45;
  float MoonRotY = 0;
  float MoonSize = 0.8f;
  float MoonAlpha = 0;
  Ref<Cubemap> SpaceTex;
  float SpaceRotX = 0;
  float SpaceRotY = 0;
  float SpaceRotZ = 0;
  float SpaceAlpha = 0;
  /// The higher it is, the closer to the horizon the gradient ends.
  float Stretch = 16;
  float Exposure = 1;

 private:
  struct BakedGradient {
    void SetKeys(const Gradient& other);
    Texture2D* Bake(int size);
    void Drop();

    Gradient gradient;
    Ref<Texture2D> texture;
    bool isDirty = true;
  };

  void OnUpdate() override;
  void OnDisable() override;
  bool CheckBlending() const;
  void ApplyHeavenlyBodies(Material& material) const;

  BakedGradient sky_;
  BakedGradient blend_;
  Ref<Material> material_;
  float blendFactor_ = 0;
  bool isBlending_ = false;
};

}  // namespace Quorvel
