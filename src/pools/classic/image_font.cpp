/*
 * Replaces the single quad of an image with one quad for each character, each showing a sprite
 * from an atlas. Enabling requests the sprites and each update retries until all are there; then
 * their UVs are stored by character position for ModifyMesh. Text, spacing or sprite changes reset
 * the cached width, and disabling returns the sprites to the pool. keys_ runs parallel to
 * sprites_, so both must change together.
 */
#include "pools/classic/image_font.h"

#include "loading/tables/alias_atlas.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/text/utf16.h"
#include "platform/objects/scene_object.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "widgets/graphics/image.h"

namespace Quorvel {

void ImageFont::SpriteItem::Describe(Fields& f) {
  f.Field("key", key);
  f.Field("assetName", assetName);
  f.Field("charWidth", charWidth);
}

void ImageFont::SetText(std::string_view value) {
  if (text_ != value) OnTextChangeTo(value);
}

// Skips the comparison in SetText, so the derived data is rebuilt even for an unchanged text. The
// copy keeps the argument from pointing into the string being assigned.
void ImageFont::OnTextChange() { OnTextChangeTo(std::string(text_)); }

void ImageFont::OnTextChangeTo(std::string_view value) {
  text_ = value;
  ToUtf16(text_, characters_);
  sumWidth_ = 0;
  FlushOuterUVs();
}

void ImageFont::SetCharSpace(float value) {
  if (std::exchange(charSpace_, value) == value) return;
  sumWidth_ = 0;
  SetGraphicDirty();
}

void ImageFont::SetAlignment(TextAnchor value) {
  if (std::exchange(alignment_, value) != value) SetGraphicDirty();
}

void ImageFont::SetSprites(std::string bundle, std::vector<SpriteItem> items) {
  // The old sprites must be released under the old bundle and asset names, before those are
  // replaced.
  OnDisable();
  bundleName_ = std::move(bundle);
  sprites_ = std::move(items);
  ReadKeys();
  sumWidth_ = 0;
  if (IsActiveAndEnabled()) OnEnable();
}

const ImageFont::SpriteItem* ImageFont::ItemOf(char16_t character) const {
  const auto found = std::ranges::find(keys_, character);
  return found == keys_.end() ? nullptr : &sprites_[found - keys_.begin()];
}

float ImageFont::GetSumWidth() {
  // Zero stands for not yet known, so whatever changes the width sets it to zero. A sum of zero or
  // less is simply worked out again.
  if (sumWidth_ > 0) return sumWidth_;
  // Spacing lies only between characters: widths 10, 10 and 6 with a spacing of 2 give 2 * 2 + 26
  // = 30. The lower bound keeps an empty text from counting -1 gaps.
  sumWidth_ = charSpace_ * static_cast<float>(std::max<ptrdiff_t>(std::ssize(characters_) - 1, 0));
  for (const char16_t character : characters_) {
    if (const SpriteItem* item = ItemOf(character)) sumWidth_ += static_cast<float>(item->charWidth);
  }
  return sumWidth_;
}

void ImageFont::OnEnable() {
  if (!image_) {
    image_ = GetObject().GetComponent<Image>();
    for (SpriteItem& item : sprites_) item.sprite = nullptr;
    TryUseAliasAtlasName();
  }
  // Comes after the alias step, because the sprites are requested and later released under the
  // names it leaves.
  TryGetSprite(true);
  Super::OnEnable();
}

void ImageFont::OnDisable() {
  for (SpriteItem& item : sprites_) {
    // Only an item that holds a sprite gives one back, so a repeated call releases nothing more.
    if (item.assetName.empty() || !item.sprite) continue;
    item.sprite = nullptr;
    SpriteAtlasPools::Instance().ReleaseSprite(bundleName_, item.assetName);
  }
  allLoaded_ = false;
  Super::OnDisable();
}

void ImageFont::TryUseAliasAtlasName() {
  for (SpriteItem& item : sprites_) {
    if (item.assetName.empty()) continue;
    if (const auto alias = WebGLAliasAtlas::TryGetAliasName(bundleName_, item.assetName, AliasAtlasType::None)) {
      item.assetName = alias->assetName;
      bundleName_ = alias->bundleName;
    }
  }
}

void ImageFont::TryGetSprite(bool isRetryDownloadAgain) {
  if (allLoaded_ || !image_ || sprites_.empty() || bundleName_.empty()) return;
  bool hasAll = true;
  // Goes on past a missing sprite, so that one pass requests them all. Items without an asset name
  // do not hold up the rest.
  for (SpriteItem& item : sprites_) {
    if (item.assetName.empty() || item.sprite) continue;
    item.sprite = SpriteAtlasPools::Instance().TryGetOrLoadSprite(bundleName_, item.assetName, AliasAtlasType::None,
                                                                  LoadPriority::UISprite, isRetryDownloadAgain);
    hasAll = hasAll && item.sprite;
  }
  if (!hasAll) return image_->SetIsForceRenderingOff(true);
  image_->SetIsForceRenderingOff(false);
  allLoaded_ = true;
  // The image draws with one sprite's texture, so the UVs of the other items fit only if they lie
  // in the same atlas texture.
  image_->SetSprite(sprites_.front().sprite.Get());
  // UVs taken before the sprites came are zero, so they are taken again here.
  FlushOuterUVs();
}

void ImageFont::FlushOuterUVs() {
  for (size_t k = 0; k < outerUVs_.size(); ++k) {
    // Places past the end of the text are zeroed too, which clears what a longer text left behind.
    const SpriteItem* item = k < characters_.size() ? ItemOf(characters_[k]) : nullptr;
    outerUVs_[k] = item && item->sprite ? item->sprite->OuterUV() : Vector4{};
  }
  SetGraphicDirty();
}

// The image's one quad gives the rectangle; each character becomes a quad as high as it.
void ImageFont::ModifyMesh(VertexWriter& stream) {
  if (!IsActiveAndEnabled() || stream.positions.size() < 4) return;
  const Vector3 bottomLeft = stream.positions[0], topRight = stream.positions[2];
  const Color32 color = stream.colors[0];
  // The room left over is shared out by the alignment: an image 100 wide with a text of 30 leaves
  // 70, and a centred text starts 35 from the left edge. A text wider than the image makes this
  // negative and sticks out.
  const float room = topRight.x - bottomLeft.x - GetSumWidth();
  float x = bottomLeft.x + room * AnchorPivot(alignment_).x;

  stream.BeginWrite();
  for (size_t k = 0; k < characters_.size(); ++k) {
    const SpriteItem* item = ItemOf(characters_[k]);
    // A character without an item has no width but still takes its spacing, just as GetSumWidth
    // counts it.
    const float left = x + (k > 0 ? charSpace_ : 0);
    x = left + static_cast<float>(item ? item->charWidth : 0);
    const Vector4 uv = k < outerUVs_.size() ? outerUVs_[k] : Vector4{};
    stream.WriteQuad({left, bottomLeft.y}, {x, topRight.y}, color, {uv.x, uv.y}, {uv.z, uv.w});
  }
  // The quads are written with x and y only, so the depth of the image is put back afterwards.
  for (Vector3& position : stream.positions) position.z = bottomLeft.z;
}

void ImageFont::Describe(Fields& f) {
  f.Field("charSpace", charSpace_);
  f.Field("text", text_);
  f.Field("sprites", sprites_);
  f.Field("bundleName", bundleName_);
  f.Enum("alignment", alignment_,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  // The characters and keys are derived from the fields above, so they are rebuilt after those
  // have been visited.
  ToUtf16(text_, characters_);
  ReadKeys();
}

void ImageFont::ReadKeys() {
  keys_.clear();
  for (const SpriteItem& item : sprites_) {
    const std::u16string key = ToUtf16(item.key);
    // An empty key or one of several UTF-16 units still gets a place, which keeps the indices in
    // step with sprites_.
    keys_.push_back(key.size() == 1 ? key.front() : u'\0');
  }
}

}  // namespace Quorvel
