/*
 * Turns a picture's pixel measures into whole-picture rectangles and texture coordinates, and
 * keeps atlas entries that become sprites on request. The atlas lookup is a binary search, so both
 * ways of filling the entries, by setter and by archive, go through the same sort.
 */
#include "platform/canvas/sprite.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/texture.h"

namespace Engine {

void SpriteData::Describe(Fields& f) {
  f.Field("texture", texture);
  f.Field("textureRect", textureRect);
  f.Field("padding", padding);
  f.Field("border", border);
  f.Field("pivot", pivot);
  f.Field("pixelsPerUnit", pixelsPerUnit);
  f.Field("packed", packed);
}

Texture* Sprite::GetTexture() const { return data_.texture.Get(); }

// In texture pixels, though the padding part is not the picture's own there: a `textureRect` from
// x = 10 with a left padding of 2 gives a rectangle from 8.
Rect Sprite::GetRect() const {
  const Vector4& padding = data_.padding;
  return Rect::MinMax(data_.textureRect.Min() - padding.XY(), data_.textureRect.Max() + Vector2{padding.z, padding.w});
}

Vector4 Sprite::OuterUV() const { return ToUV(data_.textureRect.Min(), data_.textureRect.Max()); }

Vector4 Sprite::InnerUV() const {
  const Rect whole = GetRect();
  const Vector4& border = data_.border;
  // A border narrower than the padding must not reach into the neighbours on the texture.
  return ToUV(Max(whole.Min() + border.XY(), data_.textureRect.Min()),
              Min(whole.Max() - Vector2{border.z, border.w}, data_.textureRect.Max()));
}

Vector4 Sprite::ToUV(Vector2 min, Vector2 max) const {
  const Texture* texture = GetTexture();
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
  const auto width = static_cast<float>(texture->Width());
  const auto height = static_cast<float>(texture->Height());
  return {min.x / width, min.y / height, max.x / width, max.y / height};
}

void SpriteAtlas::Entry::Describe(Fields& f) {
  f.Field("name", name);
  data.Describe(f);
}

void SpriteAtlas::SetEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  // Stable, so that among entries of one name the first given stays first, and that is the one
  // GetSprite finds.
  std::ranges::stable_sort(entries_, {}, &Entry::name);
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  const auto entry = std::ranges::lower_bound(entries_, name, std::less<>(), &Entry::name);
  if (entry == entries_.end() || entry->name != name) return nullptr;
  Sprite* sprite = New<Sprite>(entry->data);
  sprite->SetName(name);
  return sprite;
}

void SpriteAtlas::Describe(Fields& f) {
  f.Field("sprites", entries_);
  // An archive's order is not relied on. The entries are moved out into the parameter and come
  // back sorted.
  if (f.IsReading()) SetEntries(std::move(entries_));
}

}  // namespace Engine
