#pragma once

#include <memory>

#include "platform/canvas/text/text_generator.h"
#include "widgets/graphics/data/layout_source.h"
#include "widgets/graphics/data/ui_data.h"
#include "widgets/graphics/graphic.h"

namespace Engine {

/// The classic widget that draws a string. It draws nothing while there is neither a font nor a default font.
class Text : public Graphic, public ILayoutElement {
  ENGINE_OBJECT(Text, Graphic);

 public:
  /// Rebuilds every enabled text in that font, at once.
  static void RebuildForFont(Font& font);

  virtual const std::string& GetText() const { return text_; }
  virtual void SetText(std::string_view text);

  /// Its own font, or else FontData::defaultFont.
  Font* GetFont() const;
  void SetFont(Font* font);
  const FontData& GetFontData() const { return fontData_; }
  void SetFontData(const FontData& data);

  int FontSize() const { return fontData_.fontSize; }
  void SetFontSize(int size) { Set(&FontData::fontSize, size); }
  FontStyle GetFontStyle() const { return fontData_.fontStyle; }
  void SetFontStyle(FontStyle style) { Set(&FontData::fontStyle, style); }
  TextAnchor Alignment() const { return fontData_.alignment; }
  void SetAlignment(TextAnchor anchor) { Set(&FontData::alignment, anchor); }
  float LineSpacing() const { return fontData_.lineSpacing; }
  void SetLineSpacing(float spacing) { Set(&FontData::lineSpacing, spacing); }
  bool SupportRichText() const { return fontData_.richText; }
  void SetSupportRichText(bool value) { Set(&FontData::richText, value); }
  bool ResizeTextForBestFit() const { return fontData_.bestFit; }
  void SetResizeTextForBestFit(bool value) { Set(&FontData::bestFit, value); }
  HorizontalWrapMode HorizontalOverflow() const { return fontData_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { Set(&FontData::horizontalOverflow, mode); }
  VerticalWrapMode VerticalOverflow() const { return fontData_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode) { Set(&FontData::verticalOverflow, mode); }

  /// The positions of its string and its font data in the window's interface data.
  void SetDataIndices(int textIndex, int fontDataIndex);

  float PixelsPerUnit() const;
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  /// Holds the layout of the last mesh build.
  virtual TextGenerator& CachedTextGenerator() { return generator_; }

  /// In units: without wrapping, and wrapped at the present width.
  virtual float PreferredWidth() const;
  virtual float PreferredHeight() const;

  Texture* MainTexture() const override;
  LayoutRequest GetLayoutRequest(int axis) override;
  void Describe(Fields& f) override;

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;
  /// Leaves out the quads that have shrunk to a point.
  void PopulateMesh(VertexWriter& stream, TextGenerator& generator, bool dropsPoints);
  void ReadData(UIData& data) override;
  /// Keeps the text and asks for nothing to be built again.
  void StoreText(std::string_view text) { text_ = text; }
  Material& DefaultMaterial() const override;
  GraphicMeshPool& GetMeshPool() const override;

 private:
  template <class T>
  void Set(T FontData::*field, T value) {
    FontData data = fontData_;
    data.*field = value;
    SetFontData(data);
  }

  std::string text_;
  FontData fontData_ = FontData::DefaultFontData();
  int16_t textIndex_ = -1;
  int16_t fontDataIndex_ = -1;
  TextGenerator generator_;
};

/// A text that draws no quad for a character that has no extent, such as a space. It borrows its layout from a
/// shared pool while it is enabled, so that the many texts of hidden windows hold no layout room.
class InterfaceText final : public Text {
  ENGINE_OBJECT(InterfaceText, Text);

 public:
  TextGenerator& CachedTextGenerator() override;
  bool HasTextGenerator() const { return textCache_ != nullptr; }

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;
  void OnDisable() override;

 private:
  std::unique_ptr<TextGenerator> textCache_;
};

}  // namespace Engine
