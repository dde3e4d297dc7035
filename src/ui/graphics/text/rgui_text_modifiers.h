#pragma once

#include "ui/graphics/text/rgui_mesh_modifiers.h"
#include "widgets/mesh/glyph_spacing.h"

// The modifiers that move the glyphs of the text on their node. Nothing changes them after they have been read.
namespace Quorvel {

struct LetterSpacingItem {
  static constexpr std::string_view kPoolName = "RGUILetterSpacingDatas";

  /// In font sizes.
  float spacing = 0;

  void Describe(RecordFields& f) { f.Field("spacing", spacing); }
  void ToClassic(ClassicNode& node) const;
};

/// Adds a gap between the letters of every line.
class RGUILetterSpacing final : public RGUIMeshModifier {
  ENGINE_OBJECT(RGUILetterSpacing, RGUIMeshModifier);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override { item_ = ReadModifier<LetterSpacingItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override;

 private:
  LetterSpacingItem item_;
};

struct TextSpacingItem {
  static constexpr std::string_view kPoolName = "RGUITextSpacingComDataPool";
  /// In units.
  float textSpacing = -1;
  TextAlignMode textAlignMode = TextAlignMode::Mid;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Spreads all characters as one row.
class RGUITextSpacing final : public RGUIMeshModifier {
  ENGINE_OBJECT(RGUITextSpacing, RGUIMeshModifier);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override { item_ = ReadModifier<TextSpacingItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override;

 private:
  TextSpacingItem item_;
};

struct TextExpandItem {
  static constexpr std::string_view kPoolName = "RGUITextExpandComDataPool";
  /// The node's width, unless it is above 0.
  float fitWidth = -1;
  /// See ExpandText.
  std::vector<int32_t> skips;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Widens the gaps until the text fills a width.
class RGUITextExpand final : public RGUIMeshModifier {
  ENGINE_OBJECT(RGUITextExpand, RGUIMeshModifier);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override { item_ = ReadModifier<TextExpandItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override;

 private:
  TextExpandItem item_;
};

struct VerticalTextItem {
  enum class PosType : int32_t { leftToRight, righTotLeft };

  /// From one character down to the next, in font sizes.
  float spacing = 1;
  PosType orientation = PosType::leftToRight;

  void Describe(RecordFields& f);
};

/// Sets the text in columns as high as the node's size delta.
class RGUIVerticalText final : public RGUIMeshModifier {
  ENGINE_OBJECT(RGUIVerticalText, RGUIMeshModifier);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override { item_ = ReadModifier<VerticalTextItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override;

 private:
  VerticalTextItem item_;
};

}  // namespace Quorvel
