#pragma once

#include "widgets/graphics/data/layout_source.h"
#include "widgets/graphics/graphic.h"
#include "widgets/mesh/glyph_spacing.h"
#include "widgets/mesh/mesh_effects.h"

// Classic mesh modifiers that share their work with their entity twins.
namespace Engine {

/// Spreads all the quads of its graphic as if they stood in one row, keeping one of them in its place.
class TextSpacing final : public BaseMeshEffect {
  ENGINE_OBJECT(TextSpacing, BaseMeshEffect);

 public:
  float Spacing() const { return textSpacing_; }
  void SetSpacing(float value);
  TextAlignMode AlignMode() const { return alignMode_; }
  void SetAlignMode(TextAlignMode value);

  void ModifyMesh(VertexWriter& stream) override { SpaceQuads(stream, textSpacing_, alignMode_); }
  void Describe(Fields& f) override;

 private:
  /// In units.
  float textSpacing_ = 1;
  TextAlignMode alignMode_ = TextAlignMode::Left;
};

/// Colours its graphic from one colour to another. A fresh one runs down each quad from white to black.
class UIGradient final : public BaseMeshEffect {
  ENGINE_OBJECT(UIGradient, BaseMeshEffect);

 public:
  const GradientStyle& Style() const { return style_; }
  void SetStyle(const GradientStyle& value);
  Color Color1() const { return style_.vertex1; }
  void SetColor1(Color value);
  Color Color2() const { return style_.vertex2; }
  void SetColor2(Color value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  GradientStyle style_{.gradientMode = GradientStyle::GradientModeEnum::Local, .vertex1 = Color::White()};
};

class Text;

/// Adds a gap between the letters of every line of the text beside it, in font sizes. Labels take no room.
class UILetterSpacing final : public BaseMeshEffect {
  ENGINE_OBJECT(UILetterSpacing, BaseMeshEffect);

 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  float spacing_ = 0;
  std::u16string laidOut_;
};

/// Spreads the letters of the text beside it to fill `fitWidth`, or its rectangle's width when that is 0 or less.
class UITextExpand final : public BaseMeshEffect {
  ENGINE_OBJECT(UITextExpand, BaseMeshEffect);

 public:
  float fitWidth = -1;
  /// Gaps that get none: that after the character of this index or, if negative, one counted from the line's end.
  std::vector<int32_t> skips;

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  std::u16string laidOut_;
};

/// Mirrors its graphic about the centre of its rectangle. The two flags are its switches: it flips also while disabled.
class UIFlippable final : public BaseMeshEffect {
  ENGINE_OBJECT(UIFlippable, BaseMeshEffect);

 public:
  /// Plain stores: they do not rebuild the mesh.
  bool horizontal = false;
  bool veritical = false;

  bool Horizontal() const { return horizontal; }
  void SetHorizontal(bool value) { horizontal = value; }
  bool Vertical() const { return veritical; }
  void SetVertical(bool value) { veritical = value; }

  void ModifyMesh(VertexWriter& stream) override;
  bool IsAskedWhileDisabled() const override { return true; }
  void Describe(Fields& f) override;
};

/// Moves the corners of its graphic's box, and everything inside by their blend.
class UISkew final : public BaseMeshEffect {
  ENGINE_OBJECT(UISkew, BaseMeshEffect);

 public:
  /// The box: the rectangle, or the box around all vertices.
  enum class SkewMode : int32_t { FullRect, TextArea };
  SkewMode skewMode = SkewMode::FullRect;

  Vector2 LowerLeftOffset() const { return corners_.lowerLeft; }
  void SetLowerLeftOffset(Vector2 value) { Set(corners_.lowerLeft, value); }
  Vector2 LowerRightOffset() const { return corners_.lowerRight; }
  void SetLowerRightOffset(Vector2 value) { Set(corners_.lowerRight, value); }
  Vector2 UpperLeftOffset() const { return corners_.upperLeft; }
  void SetUpperLeftOffset(Vector2 value) { Set(corners_.upperLeft, value); }
  Vector2 UpperRightOffset() const { return corners_.upperRight; }
  void SetUpperRightOffset(Vector2 value) { Set(corners_.upperRight, value); }

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  void Set(Vector2& corner, Vector2 value);

  SkewCorners corners_;
};

/// Bends its graphic along a curve from its left edge to its right.
class UICurvedText final : public BaseMeshEffect {
  ENGINE_OBJECT(UICurvedText, BaseMeshEffect);

 public:
  /// The edges: those of the box around all vertices, or those of the rectangle.
  enum class CurveModeEnum : int32_t { TextArea, FullRect };

  UICurvedText();

  CurveModeEnum CurveMode() const { return curveMode_; }
  void SetCurveMode(CurveModeEnum value);
  float Strength() const { return style_.strength; }
  void SetStrength(float value) { Set(style_.strength, value); }
  float Frequency() const { return style_.frequency; }
  void SetFrequency(float value) { Set(style_.frequency, value); }
  float Phase() const { return style_.phase; }
  void SetPhase(float value) { Set(style_.phase, value); }

  /// An arch at first: from 0 up to 0.5 in the middle and back.
  AnimationCurve curve;

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  void Set(float& setting, float value);

  CurveModeEnum curveMode_ = CurveModeEnum::TextArea;
  CurveStyle style_;
};

/// Wraps its graphic round an upright cylinder whose axis stands `radius` behind it.
class UICylinderText final : public BaseMeshEffect {
  ENGINE_OBJECT(UICylinderText, BaseMeshEffect);

 public:
  float radius = 220;

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;
};

class Image;

/// Fits a simple image into one half or quarter of its rectangle and fills the rest with its mirror images. Layouts
/// then give it twice its size along the mirrored axes.
class UIImageMirror final : public BaseMeshEffect, public ILayoutElement {
  ENGINE_OBJECT(UIImageMirror, BaseMeshEffect);

 public:
  MirrorModeType MirrorMode() const { return mirrorMode_; }
  void SetMirrorMode(MirrorModeType value);

  void ModifyMesh(VertexWriter& stream) override;
  LayoutRequest GetLayoutRequest(int axis) override;
  void Describe(Fields& f) override;

 private:
  Image* GetImage() const;

  MirrorModeType mirrorMode_ = MirrorModeType::Horizontal;
};

/// Extrudes its graphic, or only the glyphs of the text beside it, with four copies in one colour.
class UIDepthEffect final : public BaseMeshEffect {
  ENGINE_OBJECT(UIDepthEffect, BaseMeshEffect);

 public:
  Color EffectColor() const { return style_.effectColor; }
  void SetEffectColor(Color value) { Set(style_.effectColor, value); }
  Vector2 DirectionAndDepth() const { return style_.directionAndDepth; }
  void SetDirectionAndDepth(Vector2 value) { Set(style_.directionAndDepth, value); }
  Vector2 DepthPerspectiveStrength() const { return style_.depthPerspectiveStrength; }
  void SetDepthPerspectiveStrength(Vector2 value) { Set(style_.depthPerspectiveStrength, value); }
  bool OnlyInitialCharactersGenerateDepth() const { return onlyInitialCharactersGenerateDepth_; }
  void SetOnlyInitialCharactersGenerateDepth(bool value);
  bool UseGraphicAlpha() const { return style_.useGraphicAlpha; }
  void SetUseGraphicAlpha(bool value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  void Set(Color& setting, Color value);
  void Set(Vector2& setting, Vector2 value);

  DepthStyle style_;
  /// Leaves out what earlier modifiers added, such as shadows.
  bool onlyInitialCharactersGenerateDepth_ = true;
};

/// Raises its graphic with copies in a shadow and a highlight colour around it.
class UIOuterBevel final : public BaseMeshEffect {
  ENGINE_OBJECT(UIOuterBevel, BaseMeshEffect);

 public:
  const OuterBevelStyle& Style() const { return style_; }
  void SetStyle(const OuterBevelStyle& value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  OuterBevelStyle style_;
};

}  // namespace Engine
