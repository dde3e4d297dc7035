/*
 * Serves glyphs either from a sorted table of bitmap characters or by rasterizing outlines on
 * demand into an atlas that is mirrored in a texture. Requests during a frame only change the
 * atlas in memory and queue the font; SettleTextures later announces stale coordinates, lets the
 * texts rebuild, and uploads the pixels last. `textureVersion_` rises whenever coordinates go
 * stale, and `announcedVersion_` follows it there. `face_` decides between the two kinds of font
 * throughout.
 */
#include "platform/canvas/text/font.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/text/glyph_atlas.h"
#include "platform/graphics/resources/material.h"

namespace Engine {
namespace {

/// How far bilinear filtering spreads a glyph beyond its pixels.
constexpr float kFringe = 0.5f;

/// The fonts with glyphs that are not uploaded yet.
std::vector<Ref<Font>> unsettledFonts;

// The code takes the upper 32 bits, the size the bits from 8 up, the style the lowest 8. The size
// must be clamped first: a negative one would spill into the code, and oversized requests would
// not share one entry.
uint64_t GlyphKey(char32_t code, int size, FontStyle style) {
  return uint64_t{code} << 32 | static_cast<uint64_t>(size) << 8 | static_cast<uint8_t>(style);
}

int ClampSize(int size) { return Math::Clamp(size, 1, Font::kLargestSize); }

Rect WithFringe(const Rect& rect) {
  return {rect.x - kFringe, rect.y - kFringe, rect.width + 2 * kFringe, rect.height + 2 * kFringe};
}

}  // namespace

void BitmapCharacter::Describe(Fields& f) {
  f.Field("code", code);
  f.Field("quad", quad);
  f.Field("uv", uv);
  f.Field("advance", advance);
}

Font::Font() = default;
Font::~Font() = default;

bool Font::LoadOutlines(std::vector<uint8_t> file) {
  // Opened before anything is touched, so that a failure leaves the font as it was.
  std::unique_ptr<FontFace> face = FontFace::Open(std::move(file));
  if (!face) return false;
  // A bitmap font's material came from outside, so it is let go, not destroyed. A font that is
  // already dynamic keeps its own.
  if (!face_) material_ = nullptr;
  face_ = std::move(face);
  bitmapCharacters_.clear();
  // The placed glyphs were drawn from the previous outlines.
  if (atlas_) DropGlyphs();
  return true;
}

void Font::SetBitmapCharacters(int size, LineMetrics metrics, std::vector<BitmapCharacter> characters,
                               Material* material) {
  DropOutlines();
  fontSize_ = size;
  bitmapMetrics_ = metrics;
  bitmapCharacters_ = std::move(characters);
  std::ranges::stable_sort(bitmapCharacters_, {}, &BitmapCharacter::code);
  material_ = material;
  ++textureVersion_;
}

Material* Font::GetMaterial() {
  if (face_ && !material_) {
    material_ = New<Material>(Shader::Find(InterfaceShaders::Font));
    material_->SetName("Font Material");
    material_->SetMainTexture(MainTexture());
  }
  return material_.Get();
}

Texture* Font::MainTexture() {
  if (!face_) return material_ ? material_->MainTexture() : nullptr;
  if (!texture_) {
    if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>();
    texture_ = New<Texture2D>();
    texture_->SetName("Font Texture");
    UploadAtlas();
  }
  return texture_.Get();
}

const BitmapCharacter* Font::FindBitmapCharacter(char32_t code) const {
  const auto found = std::ranges::lower_bound(bitmapCharacters_, uint32_t{code}, {}, &BitmapCharacter::code);
  return found != bitmapCharacters_.end() && found->code == code ? &*found : nullptr;
}

bool Font::HasCharacter(char32_t code) const {
  return face_ ? face_->HasCharacter(code) : FindBitmapCharacter(code) != nullptr;
}

LineMetrics Font::Metrics(int size) const { return face_ ? face_->Metrics(ClampSize(size)) : bitmapMetrics_; }

float Font::Advance(char32_t code, int size, FontStyle style) const {
  if (face_) return face_->Advance(code, ClampSize(size), style);
  const BitmapCharacter* character = FindBitmapCharacter(code);
  return character ? character->advance : 0;
}

Glyph Font::RequestGlyph(char32_t code, int size, FontStyle style) {
  if (!face_) {
    const BitmapCharacter* character = FindBitmapCharacter(code);
    return character ? Glyph{character->quad, character->quad, character->uv, character->advance} : Glyph{};
  }

  size = ClampSize(size);
  const uint64_t key = GlyphKey(code, size, style);
  auto found = placed_.find(key);
  if (found == placed_.end()) {
    // A refusal is not stored, so the glyph can be tried again once the textures have settled.
    // Until then it is blank but keeps its advance, so the text's layout holds.
    const std::optional<PlacedGlyph> placed = Place(code, size, style);
    if (!placed) return {.advance = face_->Advance(code, size, style)};
    found = placed_.emplace(key, *placed).first;
  }
  const auto& [ink, position, advance] = found->second;
  // Glyphs without pixels, such as a space, are stored with an empty ink rectangle.
  if (ink.width == 0) return {.advance = advance};

  // Coordinates are worked out afresh on each request, because the atlas may have grown since the
  // glyph was placed. Ink 10 wide at x = 20 covers 19.5 to 30.5 with its fringe; in an atlas 256
  // wide, u starts at 19.5 / 256.
  const Rect pixels = WithFringe(Rect::At(position, ink.Size()));
  const Vector2 texel{1.f / atlas_->Width(), 1.f / atlas_->Height()};
  return {ink, WithFringe(ink), Rect::At(Scale(pixels.Position(), texel), Scale(pixels.Size(), texel)), advance};
}

std::optional<Font::PlacedGlyph> Font::Place(char32_t code, int size, FontStyle style) {
  // Once a size has found no room, the same and larger sizes are turned away before the cost of
  // rasterizing. Smaller ones may still fit.
  if (refusedSize_ && size >= *refusedSize_) return std::nullopt;
  const float advance = face_->Advance(code, size, style);
  const GlyphBitmap bitmap = face_->Rasterize(code, size, style);
  if (bitmap.pixels.empty()) return PlacedGlyph{.advance = advance};

  // Called for its effect: it makes the atlas and the texture if they do not exist yet.
  MainTexture();
  QueueSettling();
  std::optional<Vector2Int> at = atlas_->Add(bitmap);
  // Growing keeps pixel positions but changes the size they are divided by, so coordinates handed
  // out earlier go stale with each step.
  for (; !at && atlas_->Grow(); at = atlas_->Add(bitmap)) ++textureVersion_;
  // Full at its largest: the texts in use ask for their glyphs again. Doing so only once a frame bounds the work that
  // a player's text of huge letters can cause.
  if (!at && !std::exchange(hasStartedOver_, true)) {
    DropGlyphs();
    at = atlas_->Add(bitmap);
  }
  if (!at) {
    refusedSize_ = size;
    return std::nullopt;
  }

  const auto toVector = [](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(y)}; };
  const Rect ink = Rect::At(toVector(bitmap.left, bitmap.bottom), toVector(bitmap.width, bitmap.height));
  return PlacedGlyph{ink, toVector(at->x, at->y), advance};
}

void Font::DropGlyphs() {
  atlas_->Clear();
  // Must go together with the atlas's contents, or lookups would return positions that now belong
  // to other glyphs.
  placed_.clear();
  ++textureVersion_;
  QueueSettling();
}

void Font::QueueSettling() {
  // The flag keeps a font from entering the list twice before it settles.
  if (!std::exchange(isQueued_, true)) unsettledFonts.push_back(this);
}

void Font::UploadAtlas() {
  auto* texture = Cast<Texture2D>(texture_.Get());
  if (!texture) return;
  const int width = atlas_->Width();
  GlyphAtlas::Rows rows = atlas_->TakeChangedRows();
  // A resized texture needs all its rows again, not just the changed ones.
  if (texture->Width() != width || texture->Height() != atlas_->Height()) {
    texture->Reinitialize(width, atlas_->Height(), PixelFormat::Alpha8);
    rows = {0, atlas_->Height()};
  }
  const int count = rows.end - rows.first;
  if (count == 0) return;
  // The atlas holds one byte per pixel, so rows 4 to 10 at a width of 256 are the 1536 bytes from
  // offset 1024.
  texture->SetRegion({0, rows.first, width, count}, atlas_->Pixels().subspan(rows.first * width, count * width));
}

Listeners<Font&>& Font::TextureRebuilt() {
  static Listeners<Font&> listeners;
  return listeners;
}

void Font::SettleTextures() {
  // By index: a listener that rebuilds its texts may request glyphs of further fonts.
  for (size_t i = 0; i < unsettledFonts.size(); ++i) {
    // A copy, since a listener may add fonts to the list and move its elements in memory.
    const Ref<Font> font = unsettledFonts[i];
    // Rebuilding texts can change the texture again, but it can only grow so far and start over once.
    while (font && font->announcedVersion_ != font->textureVersion_) {
      // Noted before the listeners run, so that a change they cause starts another round.
      font->announcedVersion_ = font->textureVersion_;
      TextureRebuilt().InvokeGuarded(*font);
    }
  }
  // A second pass, after every listener has run: clearing the once-a-frame limits earlier would
  // let the loop above start the atlas over again, and uploading earlier would miss glyphs
  // requested by later listeners.
  for (const Ref<Font> font : unsettledFonts) {
    if (!font) continue;
    font->isQueued_ = false;
    font->hasStartedOver_ = false;
    font->refusedSize_.reset();
    font->UploadAtlas();
  }
  unsettledFonts.clear();
}

int64_t Font::ByteSize() const {
  const size_t outlines = face_ ? face_->File().size() : 0;
  const size_t glyphs = atlas_ ? atlas_->Pixels().size() : 0;
  return static_cast<int64_t>(outlines + glyphs + bitmapCharacters_.size() * sizeof(BitmapCharacter));
}

void Font::Describe(Fields& f) {
  bool isDynamic = IsDynamic();
  f.Field("dynamic", isDynamic);
  f.Field("fontSize", fontSize_);
  // When reading, `isDynamic` now holds the archive's value, which may differ from what this font
  // was before.
  if (isDynamic) {
    Bytes file = face_ ? ToBytes(face_->File()) : Bytes();
    f.Blob("file", file);
    if (f.IsReading() && !LoadOutlines(std::move(file))) f.Fail("the file is no TrueType or OpenType font");
    return;
  }
  f.Field("ascent", bitmapMetrics_.ascent);
  f.Field("lineHeight", bitmapMetrics_.height);
  f.Field("material", material_);
  f.Field("characters", bitmapCharacters_);
  // FindBitmapCharacter searches by halves and depends on this order.
  std::ranges::stable_sort(bitmapCharacters_, {}, &BitmapCharacter::code);
}

void Font::DropOutlines() {
  // Leaves a bitmap font alone, whose material is not its own to destroy.
  if (!face_) return;
  DestroyImmediate(material_);
  DestroyImmediate(texture_);
  face_.reset();
  atlas_.reset();
  placed_.clear();
}

}  // namespace Engine
