/*
 * Declares the settings that volumes blend, one component class for each effect. Every VolumeValue
 * enters itself in its component's `parameters` under a name, with a starting value and, for some
 * numbers, a lower and then an upper bound. Effects read the result through Value(), and IsActive
 * tells them whether there is anything to do. The base class is built before the members, so the
 * list exists by the time they join it, in the order they are declared.
 */
#pragma once

#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/volume.h"
#include "render/core/settings/quality_setting.h"

// What a volume profile can hold. The pipeline reads only Bloom; the others are carried for a game's own features.
namespace Quorvel {

class Bloom : public VolumeComponent {
  ENGINE_OBJECT(Bloom, VolumeComponent);

 public:
  // The intensity starts at 0, so a new component does nothing until it is raised.
  bool IsActive() const { return intensity.Value() > 0; }

  /// The brightness, as on the screen, above which things glow.
  VolumeValue<float> threshold{parameters, "threshold", 0.9f, 0};
  VolumeValue<float> intensity{parameters, "intensity", 0, 0};
  /// How far the glow spreads.
  VolumeValue<float> scatter{parameters, "scatter", 0.7f, 0, 1};
  // Goes to the bloom shader as it is, unlike the threshold, which is turned linear on the way.
  VolumeValue<float> clamp{parameters, "clamp", 65472, 0};
  // Turned linear before it reaches the combining pass.
  VolumeValue<Color> tint{parameters, "tint", Color::White()};
  // May be left empty; bloom then uses a black texture.
  VolumeValue<Ref<Texture>> dirtTexture{parameters, "dirtTexture"};
  VolumeValue<float> dirtIntensity{parameters, "dirtIntensity", 0, 0};
};

class ColorAdjustments : public VolumeComponent {
  ENGINE_OBJECT(ColorAdjustments, VolumeComponent);

 public:
  // Values on either side of 0 count, so a saturation of -10 is enough by itself.
  bool IsActive() const {
    return postExposure.Value() != 0 || contrast.Value() != 0 || hueShift.Value() != 0 || saturation.Value() != 0;
  }

  VolumeValue<float> postExposure{parameters, "postExposure"};
  VolumeValue<Color> colorFilter{parameters, "colorFilter", Color::White()};
  VolumeValue<float> hueShift{parameters, "hueShift", 0, -180, 180};
  VolumeValue<float> saturation{parameters, "saturation", 0, -100, 100};
  VolumeValue<float> contrast{parameters, "contrast", 0, -100, 100};
};

class ColorLookup : public VolumeComponent {
  ENGINE_OBJECT(ColorLookup, VolumeComponent);

 public:
  static constexpr int kLutSize = 32;

  // The contribution starts at 1, so setting a fitting texture is enough to switch this on.
  bool IsActive() const { return contribution.Value() > 0 && ValidateLUT(); }
  // The texture is tested before its height is read, as it may be unset. The width is not looked
  // at: 1024 by 32 passes, 256 by 16 does not.
  bool ValidateLUT() const { return texture.Value() && texture.Value()->Height() == kLutSize; }
  static bool IsTileCompatible() { return true; }

  VolumeValue<Ref<Texture>> texture{parameters, "texture"};
  VolumeValue<float> contribution{parameters, "contribution", 1, 0, 1};
};

enum class TonemappingMode : int32_t { None, Neutral };

class Tonemapping : public VolumeComponent {
  ENGINE_OBJECT(Tonemapping, VolumeComponent);

 public:
  // The mode alone decides; the factors start above 0 and have no say.
  bool IsActive() const { return mode.Value() != TonemappingMode::None; }

  VolumeValue<TonemappingMode> mode{parameters, "mode"};
  VolumeValue<float> factorA{parameters, "factorA", 0.2f, 0, 1};
  VolumeValue<float> factorB{parameters, "factorB", 0.29f, 0, 1};
  VolumeValue<float> factorC{parameters, "factorC", 0.24f, 0, 1};
  VolumeValue<float> factorD{parameters, "factorD", 0.272f, 0, 1};
  VolumeValue<float> factorE{parameters, "factorE", 0.02f, 0, 1};
  VolumeValue<float> factorF{parameters, "factorF", 0.3f, 0, 1};
  VolumeValue<float> whiteLevel{parameters, "whiteLevel", 5.3f, 0, 20};
  VolumeValue<float> whiteClip{parameters, "whiteClip", 1, 0, 5};
};

class WhiteBalance : public VolumeComponent {
  ENGINE_OBJECT(WhiteBalance, VolumeComponent);

 public:
  // Both scales are neutral at 0 and count in either direction.
  bool IsActive() const { return temperature.Value() != 0 || tint.Value() != 0; }

  VolumeValue<float> temperature{parameters, "temperature", 0, -100, 100};
  VolumeValue<float> tint{parameters, "tint", 0, -100, 100};
};

enum class DepthOfFieldMode : int32_t { Off, Gaussian, Kernels };
enum class KernelSize : int32_t { Small, Medium, Large, VeryLarge };

class DepthOfField : public VolumeComponent {
  ENGINE_OBJECT(DepthOfField, VolumeComponent);

 public:
  // The other values don't matter here: a blur factor of 0 still leaves the effect active once a
  // mode is chosen.
  bool IsActive() const { return mode.Value() != DepthOfFieldMode::Off; }

  VolumeValue<DepthOfFieldMode> mode{parameters, "mode"};
  VolumeValue<float> gaussianStart{parameters, "gaussianStart", 10, 0};
  VolumeValue<float> gaussianEnd{parameters, "gaussianEnd", 30, 0};
  VolumeValue<float> gaussianMaxRadius{parameters, "gaussianMaxRadius", 1, 0.5f, 1.5f};
  VolumeValue<float> focusDistance{parameters, "focusDistance", 0.1f, 0.1f};
  VolumeValue<float> aperture{parameters, "aperture", 1, 0.05f, 32};
  VolumeValue<float> focalLength{parameters, "focalLength", 1, 1, 300};
  VolumeValue<float> blurFactor{parameters, "blurFactor", 0, 0, 3};
  VolumeValue<KernelSize> kernelSize{parameters, "kernelSize", KernelSize::Medium};
};

enum class DistortionMode : int32_t { Off, Wave };

class Distortion : public VolumeComponent {
  ENGINE_OBJECT(Distortion, VolumeComponent);

 public:
  // The strength starts at 1, so choosing Wave is enough. It has no lower bound, and a negative
  // one counts as off.
  bool IsActive() const { return mode.Value() != DistortionMode::Off && waveStrength.Value() > 0; }

  VolumeValue<DistortionMode> mode{parameters, "mode"};
  VolumeValue<float> waveStrength{parameters, "waveStrength", 1};
  VolumeValue<float> totalFactor{parameters, "totalFactor", 20};
  VolumeValue<float> waveWith{parameters, "waveWith", 20};
};

class AmbientOcclusion : public VolumeComponent {
  ENGINE_OBJECT(AmbientOcclusion, VolumeComponent);

 public:
  // Only the switch counts, so an intensity of 0 leaves the effect active.
  bool IsActive() const { return openSSAO.Value(); }

  VolumeValue<bool> openSSAO{parameters, "openSSAO"};
  // Despite its name this is a texture size, of the same type as the bloom prefilter size.
  VolumeValue<RtDimensionSize> mode{parameters, "mode", RtDimensionSize::Full};
  VolumeValue<float> radius{parameters, "radius", 0.25f};
  VolumeValue<int32_t> quaility{parameters, "quaility", 4, 1, 12};
  VolumeValue<float> intensity{parameters, "intensity", 0.25f, 0, 1};
  VolumeValue<Color> color{parameters, "color", Color::Black()};
};

}  // namespace Quorvel
