/*
 * Serves line metrics, advances and coverage bitmaps from one outline font held in memory, through
 * FreeType. Open returns a face only once it is loaded, scalable and has an em size, so later
 * methods use face_ and divide by units_per_EM unchecked. Lookup caches a character's index and
 * size-independent advance, for measuring and for Rasterize alike. Rasterize alters the outline in
 * the face's one glyph slot, then copies the result to pixels_, which the next bitmap overwrites.
 */
#include "platform/canvas/text/font_face.h"

#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

namespace Engine {
namespace {

constexpr int kSubpixels = 64;
constexpr FT_Matrix kItalicShear{0x10000, 0x0366A, 0, 0x10000};  // 12 degrees, in 16.16 fixed point
/// Outlines larger than this many ems come from a damaged font, and are not rasterized.
constexpr int kLargestOutline = 4;

/// How many pixels bold adds to a stroke.
float BoldWeight(int size) { return size / 24.f; }

bool IsOversized(const FT_Outline& outline, int size) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  return std::max(box.xMax - box.xMin, box.yMax - box.yMin) > FT_Pos{kLargestOutline} * size * kSubpixels;
}

}  // namespace

// FreeType reads the bytes in place, so they move into file_ before the face is made and must stay
// there unchanged.
std::unique_ptr<FontFace> FontFace::Open(std::vector<uint8_t> file) {
  std::unique_ptr<FontFace> font(new FontFace(std::move(file)));
  const auto length = static_cast<FT_Long>(font->file_.size());
  if (FT_Init_FreeType(&font->library_) != 0) return nullptr;
  if (FT_New_Memory_Face(font->library_, font->file_.data(), length, 0, &font->face_) != 0) return nullptr;
  if (!FT_IS_SCALABLE(font->face_) || font->face_->units_per_EM == 0) return nullptr;
  return font;
}

// This also frees the library's faces, so face_ needs no call of its own.
FontFace::~FontFace() { FT_Done_FreeType(library_); }

const FontFace::Character& FontFace::Lookup(char32_t code) {
  Character& character = code < latinCharacters_.size() ? latinCharacters_[code] : otherCharacters_[code];
  if (character.advance < 0) {
    character.index = FT_Get_Char_Index(face_, code);
    FT_Fixed units = 0;
    FT_Get_Advance(face_, character.index, FT_LOAD_NO_SCALE, &units);
    // A negative advance marks an entry not yet looked up, so one from the font is raised to 0.
    character.advance = std::max(0.f, static_cast<float>(units) / face_->units_per_EM);
  }
  return character;
}

LineMetrics FontFace::Metrics(int size) const {
  const float scale = static_cast<float>(size) / face_->units_per_EM;
  return {Math::Round(face_->ascender * scale), Math::Round(face_->height * scale)};
}

float FontFace::Advance(char32_t code, int size, FontStyle style) {
  const float plain = Lookup(code).advance * size;
  // A combining mark has no advance, and must not gain one by being bold.
  return Math::Round(IsBold(style) && plain > 0 ? plain + BoldWeight(size) : plain);
}

GlyphBitmap FontFace::Rasterize(char32_t code, int size, FontStyle style) {
  if (size != currentSize_) {
    if (FT_Set_Pixel_Sizes(face_, 0, size) != 0) return {};
    currentSize_ = size;
  }
  // Light hinting moves points only vertically, so the unhinted advances stay true.
  if (FT_Load_Glyph(face_, Lookup(code).index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return {};

  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || IsOversized(slot->outline, size)) return {};
  // The strength is in 1/64 pixel: size 24 gives 64, one pixel. It applies to x alone, so bold
  // adds no height.
  if (IsBold(style)) FT_Outline_EmboldenXY(&slot->outline, Math::RoundToInt(BoldWeight(size) * kSubpixels), 0);
  if (IsItalic(style)) FT_Outline_Transform(&slot->outline, &kItalicShear);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};

  const int width = static_cast<int>(slot->bitmap.width);
  const int height = static_cast<int>(slot->bitmap.rows);
  if (width == 0 || height == 0) return {};
  pixels_.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    // Rows are copied singly because the pitch may exceed the width, and in reverse so that row 0
    // becomes the bottom one.
    std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, width, pixels_.begin() + (height - 1 - row) * width);
  }
  return {width, height, slot->bitmap_left, slot->bitmap_top - height, pixels_};
}

}  // namespace Engine
