#pragma once

#include "platform/math/color.h"
#include "widgets/graphics/graphic.h"

namespace Engine {

/// Every setting of the effect shader "UI/Effect" that a graphic can ask for. Graphics with equal keys share a
/// material.
struct UIEffectMaterialKey {
  enum class ColorModeEnum : int32_t { Blend, Additive, Screen };

  float BlurDistance = 0;
  Ref<Texture> OverlayTexture;
  ColorModeEnum OverlayColorMode = ColorModeEnum::Blend;
  float OverlaySpeed = 0;
  bool EnableInnerBevel = false;
  Color HighlightColor = Color::Clear();
  ColorModeEnum HighlightColorMode = ColorModeEnum::Blend;
  Color ShadowColor = Color::Clear();
  ColorModeEnum ShadowColorMode = ColorModeEnum::Blend;
  Vector2 HighlightOffset;
  uint8_t GrayScale = 0;

  /// The colours and the offset compare within a small tolerance, everything else exactly.
  bool operator==(const UIEffectMaterialKey& other) const;
  /// Asks for no effect, and so for no material.
  bool IsNeutral() const;
};

/// The shared effect materials, counted by their users. Main thread only.
class UIEffectMaterials {
 public:
  static constexpr std::string_view kShader = "UI/Effect";

  /// One more reference to the key's material, made if need be. Null for a neutral key or without the shader.
  static Material* Get(const UIEffectMaterialKey& key);
  /// Gives a reference back; the last one destroys the material.
  static void Free(Material* material);
  /// How many hold the material; 0 for one that this cache did not make.
  static int RefCount(const Material* material);
};

/// Hands the graphic on its object the shared material for the key that the setting components beside it write.
class UIMaterialEffect final : public BaseMaterialEffect {
  ENGINE_OBJECT(UIMaterialEffect, BaseMaterialEffect);

 public:
  const UIEffectMaterialKey& MaterialKey() const { return key_; }
  /// Lets the material of the old key go; the new one is taken at the next draw.
  void SetMaterialKey(const UIEffectMaterialKey& key);
  void MarkDirty() { SetGraphicDirty(); }

  Material* GetModifiedMaterial(Material* base) override;

 private:
  UIEffectMaterialKey key_;
  Ref<Material> material_;
};

/// Greys the graphic beside it: 255 fully, 1 to 254 in part. Only the low eight bits count.
class UIGrayscale final : public Behaviour {
  ENGINE_OBJECT(UIGrayscale, Behaviour);

 public:
  int32_t GrayScale() const { return grayscale_; }
  void SetGrayScale(int32_t value);
  void Describe(Fields& f) override;

 private:
  void OnCreate() override { Refresh(); }
  void OnDestroy() override;
  void Refresh();

  int32_t grayscale_ = 0;
  Ref<UIMaterialEffect> materialEffect_;
};

/// Blurs the graphic beside it by a whole distance from 0 to 255, its value's low eight bits.
class UIBlur final : public Behaviour {
  ENGINE_OBJECT(UIBlur, Behaviour);

 public:
  float Blur() const { return blur_; }
  void SetBlur(float value);
  void Describe(Fields& f) override;

 private:
  void OnCreate() override { Refresh(); }
  void Refresh();

  float blur_ = 0;
  Ref<UIMaterialEffect> materialEffect_;
};

/// Lays an overlay texture over the graphic beside it: over each quad, or over the whole text or rectangle.
class UIOverlayTexture final : public BaseMeshEffect {
  ENGINE_OBJECT(UIOverlayTexture, BaseMeshEffect);

 public:
  enum class TextureModeEnum : int32_t { Local, GlobalTextArea, GlobalFullRect };
  using ColorModeEnum = UIEffectMaterialKey::ColorModeEnum;

  Texture* OverlayTexture() const;
  void SetOverlayTexture(Texture* value);
  ColorModeEnum ColorMode() const { return colorMode_; }
  void SetColorMode(ColorModeEnum value);
  TextureModeEnum TextureMode() const { return textureMode_; }
  void SetTextureMode(TextureModeEnum value);
  /// Above 0, the overlay moves.
  float Speed() const { return speed_; }
  void SetSpeed(float value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();

  Ref<Texture> overlayTexture_;
  ColorModeEnum colorMode_ = ColorModeEnum::Blend;
  TextureModeEnum textureMode_ = TextureModeEnum::Local;
  float speed_ = 0;
  Ref<UIMaterialEffect> materialEffect_;
};

/// Bevels the inside of the graphic beside it in the effect shader: it writes the texture-space directions to sample
/// along, and the colours and depth go into the material key.
class UIInnerBevel final : public BaseMeshEffect {
  ENGINE_OBJECT(UIInnerBevel, BaseMeshEffect);

 public:
  using ColorModeEnum = UIEffectMaterialKey::ColorModeEnum;

  Color HighlightColor() const { return highlightColor_; }
  void SetHighlightColor(Color value);
  ColorModeEnum HighlightColorMode() const { return highlightColorMode_; }
  void SetHighlightColorMode(ColorModeEnum value);
  Color ShadowColor() const { return shadowColor_; }
  void SetShadowColor(Color value);
  ColorModeEnum ShadowColorMode() const { return shadowColorMode_; }
  void SetShadowColorMode(ColorModeEnum value);
  Vector2 BevelDirectionAndDepth() const { return bevelDirectionAndDepth_; }
  void SetBevelDirectionAndDepth(Vector2 value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  void OnCreate() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();

  Color highlightColor_ = Color::White();
  ColorModeEnum highlightColorMode_ = ColorModeEnum::Blend;
  Color shadowColor_ = Color::Black();
  ColorModeEnum shadowColorMode_ = ColorModeEnum::Blend;
  Vector2 bevelDirectionAndDepth_{1, 1};
  Ref<UIMaterialEffect> materialEffect_;
};

}  // namespace Engine
