/*
 * Lays out a string with a text generator and writes the resulting glyph quads as the widget's
 * mesh. Changes to the string or font data mark the widget for rebuilding; the later rebuild calls
 * OnPopulateMesh, which generates the layout in pixels and scales it to units. The preferred sizes
 * use the same settings, so measuring and drawing agree. InterfaceText follows the same path with
 * a generator borrowed from a pool.
 */
#include "widgets/graphics/text.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/text/font.h"
#include "widgets/graphics/text_generator_pool.h"
#include "widgets/mesh/mesh_pool.h"
#include "widgets/mesh/text_mesh.h"

namespace Engine {

// The texts are gathered first because a rebuild may alter the list of enabled graphics, and each
// reference is tested before each call because the previous one may have destroyed the text. Texts
// without a font of their own match when the default font is passed.
void Text::RebuildForFont(Font& font) {
  std::vector<Ref<Text>> texts;
  for (Graphic* graphic : AllEnabled()) {
    if (Text* text = Cast<Text>(graphic); text && text->GetFont() == &font) texts.push_back(text);
  }
  for (const Ref<Text> text : texts) {
    if (text) text->SetAllDirty();
    if (text) text->Rebuild();
  }
}

void Text::SetText(std::string_view text) {
  if (text_ == text) return;
  text_ = text;
  SetVerticesDirty();
  SetLayoutDirty();
}

Font* Text::GetFont() const { return fontData_.font ? fontData_.font.Get() : FontData::defaultFont.Get(); }

void Text::SetFont(Font* font) { Set(&FontData::font, Ref(font)); }

void Text::SetFontData(const FontData& data) {
  if (std::exchange(fontData_, data) != data) SetAllDirty();
}

// A negative index means that ReadData leaves that part as it is.
void Text::SetDataIndices(int textIndex, int fontDataIndex) {
  textIndex_ = Math::ToInt<int16_t>(textIndex);
  fontDataIndex_ = Math::ToInt<int16_t>(fontDataIndex);
}

void Text::ReadData(UIData& data) {
  Super::ReadData(data);
  if (textIndex_ >= 0) SetText(data.GetString(textIndex_));
  if (fontDataIndex_ < 0) return;
  // A font that was attached before the first enabling stays, unless the data names one.
  FontData read = data.GetFontData(fontDataIndex_);
  if (!read.font) read.font = fontData_.font;
  SetFontData(read);
}

float Text::PixelsPerUnit() const { return TextPixelsPerUnit(GetCanvas(), GetFont(), fontData_.fontSize); }

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings settings = fontData_.ToSettings();
  settings.font = GetFont();
  settings.color = GetColor();
  settings.scaleFactor = PixelsPerUnit();
  settings.generationExtents = extents;
  settings.pivot = GetRectTransform().Pivot();
  return settings;
}

// The generator measures in pixels, so 300 pixels at 2 pixels per unit give 150 units.
float Text::PreferredWidth() const {
  return TextGenerator::GetPreferredWidth(text_, GetGenerationSettings({})) / PixelsPerUnit();
}

// Wrapping uses the rect's present width, so the width has to be settled before this height is
// meaningful.
float Text::PreferredHeight() const {
  return TextGenerator::GetPreferredHeight(text_, GetGenerationSettings(GetRectTransform().Size())) / PixelsPerUnit();
}

LayoutRequest Text::GetLayoutRequest(int axis) {
  return {.preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

Texture* Text::MainTexture() const {
  Font* font = GetFont();
  Texture* texture = font ? font->MainTexture() : nullptr;
  return texture ? texture : Super::MainTexture();
}

Material& Text::DefaultMaterial() const {
  const Font* font = GetFont();
  return font && font->IsDynamic() ? DefaultGraphicFontMaterial() : DefaultGraphicMaterial();
}

GraphicMeshPool& Text::GetMeshPool() const { return TextMeshPool(); }

void Text::OnPopulateMesh(VertexWriter& stream) { PopulateMesh(stream, generator_, false); }

void Text::PopulateMesh(VertexWriter& stream, TextGenerator& generator, bool dropsPoints) {
  const TextGenerationSettings settings = GetGenerationSettings(GetRectTransform().Size());
  // When generation fails nothing is written to the stream.
  if (!generator.Populate(text_, settings)) return;
  // With a scale factor of 2 this is 0.5, so a vertex at 30 pixels lands at 15 units.
  const float unitsPerPixel = 1 / settings.scaleFactor;
  const Vector2 offset = TextRoundingOffset(generator.Vertices(), unitsPerPixel, GetTransform(), GetCanvas());
  WriteTextMesh(stream, generator.Vertices(), unitsPerPixel, offset, dropsPoints);
}

// Borrows on first use and keeps the same generator until OnDisable hands it back.
TextGenerator& InterfaceText::CachedTextGenerator() {
  if (!textCache_) textCache_ = TextGeneratorPool::Get();
  return *textCache_;
}

void InterfaceText::OnPopulateMesh(VertexWriter& stream) { PopulateMesh(stream, CachedTextGenerator(), true); }

void InterfaceText::OnDisable() {
  // The pointer is null here if no layout was asked for since the last release.
  TextGeneratorPool::Release(std::move(textCache_));
  Super::OnDisable();
}

void Text::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("text", text_);
  fontData_.Describe(f);
  f.Field("textIndex", textIndex_);
  f.Field("fontDataIndex", fontDataIndex_);
}

}  // namespace Engine
