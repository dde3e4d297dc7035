/*
 * Bakes a gradient into a texture one pixel wide and feeds it on each update to a skybox material,
 * together with the sun, moon and star settings. During a fade a second gradient is baked the same
 * way, and the shader gets both with a blend factor. StartBlending has to come before
 * UpdateBlending and StopBlending. The material and the textures are made on demand and destroyed
 * on disable.
 */
#include "scenes/atmosphere/sky.h"

#include "platform/assets/fields/math_fields.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/math/matrix.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr int kMinTextureSize = 32;
constexpr int kMaxTextureSize = 1024;

const PropertyId kStretch = "_Stretch", kExposure = "_Exposure";
const PropertyId kSunOn = "SUN_ON", kSunOff = "SUN_OFF", kSunColor = "_SunColor", kSunOffset = "_SunOffset";
const PropertyId kMoonOn = "MOON_ON", kMoonOff = "MOON_OFF", kMoonTex = "_MoonTex";
const PropertyId kMoonDirSize = "_MoonDirSize", kMoonAlpha = "_MoonAlpha";
const PropertyId kSpaceOn = "SPACE_ON", kSpaceOff = "SPACE_OFF", kSpaceTex = "_SpaceTex";
const PropertyId kSpaceTrans = "_SpaceTrans", kSpaceAlpha = "_SpaceAlpha";
const PropertyId kBlendOn = "BLEND_ON", kBlendTex = "_BlendTex", kBlendFactor = "_BlendFactor";

float Brightness(Color color) { return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b; }

}  // namespace

Sky::Sky() { sky_.gradient.SetKeys({{{0.94f, 0.97f, 0.83f}, 0}, {{0.35f, 0.45f, 0.62f}, 1}}, {{1, 0}, {1, 1}}); }

void Sky::StartBlending(const Gradient* gradient) {
  if (!gradient) return Log::Warning("【渐变天空盒】Gradient为null");
  // A call during a fade starts over: the factor returns to 0 and the new gradient replaces the
  // second one.
  isBlending_ = true;
  blendFactor_ = 0;
  blend_.SetKeys(*gradient);
}

void Sky::UpdateBlending(float factor) {
  // The caller drives the fade. The factor is stored without clamping and reaches the shader at
  // the next update.
  if (CheckBlending()) blendFactor_ = factor;
}

void Sky::StopBlending() {
  if (!CheckBlending()) return;
  // Copies the keys, not the texture, so sky_ becomes dirty and is baked again at the next update.
  sky_.SetKeys(blend_.gradient);
  isBlending_ = false;
}

bool Sky::CheckBlending() const {
  if (!isBlending_) Log::Warning("【渐变天空盒】没有在blending状态");
  return isBlending_;
}

void Sky::OnUpdate() {
  if (!material_ && !SkyboxShader) {
    Log::Warning("【渐变天空盒】无法创建天空盒材质，天空盒已关闭");
    return SetEnabled(false);
  }
  if (!material_) material_ = New<Material>(SkyboxShader.Get());
  // Set on each update, so this sky takes the slot back if something else has changed the skybox.
  RenderSettings::Current().skybox = material_;

  Material& material = *material_;
  // A TextureSize of 0 bakes 32 samples, and one of 5000 bakes 1024.
  const int size = Math::Clamp(TextureSize, kMinTextureSize, kMaxTextureSize);
  material.SetMainTexture(sky_.Bake(size));
  material.SetFloat(kStretch, Stretch);
  material.SetFloat(kExposure, Exposure);
  ApplyHeavenlyBodies(material);

  material.SetKeyword(kBlendOn, isBlending_);
  if (!isBlending_) return;
  material.SetTexture(kBlendTex, blend_.Bake(size));
  material.SetFloat(kBlendFactor, blendFactor_);
}

void Sky::ApplyHeavenlyBodies(Material& material) const {
  const bool hasSun = Brightness(SunColor) > 0;
  material.SetKeyword(kSunOn, hasSun);
  material.SetKeyword(kSunOff, !hasSun);
  if (hasSun) {
    material.SetColor(kSunColor, SunColor);
    material.SetFloat(kSunOffset, SunOffset);
  }

  const bool hasMoon = MoonAlpha > 0;
  material.SetKeyword(kMoonOn, hasMoon);
  material.SetKeyword(kMoonOff, !hasMoon);
  if (hasMoon) {
    const Vector3 direction = Quaternion::Euler(MoonRotX, MoonRotY, 0) * Vector3::Forward();
    material.SetTexture(kMoonTex, MoonTex);
    // The fourth component shrinks as the moon grows: MoonSize 0 gives 8, 1 gives 0.5, and the
    // default 0.8 gives 2.
    material.SetVector(kMoonDirSize, ToVector4(direction, Math::Lerp(8, 0.5f, MoonSize)));
    material.SetFloat(kMoonAlpha, MoonAlpha);
  }

  const bool hasSpace = SpaceAlpha > 0;
  material.SetKeyword(kSpaceOn, hasSpace);
  material.DisableKeyword(kSpaceOff);
  if (hasSpace) {
    material.SetTexture(kSpaceTex, SpaceTex);
    material.SetMatrix(kSpaceTrans, Matrix4x4::Rotate(Quaternion::Euler(SpaceRotX, SpaceRotY, SpaceRotZ)));
    material.SetFloat(kSpaceAlpha, SpaceAlpha);
  }
}

// A fade survives this, since the keys, the factor and isBlending_ stay. The next update after
// enabling builds the material and bakes the textures anew.
void Sky::OnDisable() {
  DestroyImmediate(material_);
  sky_.Drop();
  blend_.Drop();
}

void Sky::Describe(Fields& f) {
  f.Field("SkyboxShader", SkyboxShader);
  f.Field("SkyGradient", sky_.gradient);
  f.Field("TextureSize", TextureSize);
  f.Field("SunColor", SunColor);
  f.Field("SunOffset", SunOffset);
  f.Field("MoonTex", MoonTex);
  f.Field("MoonRotX", MoonRotX);
  f.Field("MoonRotY", MoonRotY);
  f.Field("MoonSize", MoonSize);
  f.Field("MoonAlpha", MoonAlpha);
  f.Field("SpaceTex", SpaceTex);
  f.Field("SpaceRotX", SpaceRotX);
  f.Field("SpaceRotY", SpaceRotY);
  f.Field("SpaceRotZ", SpaceRotZ);
  f.Field("SpaceAlpha", SpaceAlpha);
  f.Field("Stretch", Stretch);
  f.Field("Exposure", Exposure);
}

void Sky::BakedGradient::SetKeys(const Gradient& other) {
  gradient.SetKeys(other.colorKeys, other.alphaKeys);
  isDirty = true;
}

Texture2D* Sky::BakedGradient::Bake(int size) {
  if (texture && texture->Height() != size) Drop();
  if (!texture) {
    texture = New<Texture2D>(1, size, PixelFormat::RGB8);
    // A new texture holds no samples yet, so it must be filled even if the keys have not changed.
    isDirty = true;
  }
  if (std::exchange(isDirty, false)) {
    for (int row = 0; row < size; ++row) {
      // Dividing by size - 1 puts the last row exactly at 1: with 32 rows, row 0 samples 0 and row
      // 31 samples 1. A size of 1 would divide by zero, which the clamp in OnUpdate rules out.
      texture->SetPixel(0, row, ToColor32(gradient.Evaluate(static_cast<float>(row) / static_cast<float>(size - 1))));
    }
  }
  return texture.Get();
}

void Sky::BakedGradient::Drop() { DestroyImmediate(texture); }

}  // namespace Quorvel
