#pragma once

#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/rect.h"

namespace Engine {

class Texture;

/// Where a picture lies in a texture. Lengths are pixels; four sides are given as left, bottom, right, top.
struct SpriteData {
  Ref<Texture> texture;
  /// The pixels that the texture holds of the picture.
  Rect textureRect;
  /// The transparent margin that packing cut off around `textureRect`.
  Vector4 padding;
  /// The edges that slicing does not stretch, measured from the sides of the whole picture.
  Vector4 border;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  /// Shares its texture with other pictures.
  bool packed = false;

  void Describe(Fields& f);
};

class Sprite : public Asset {
  ENGINE_OBJECT(Sprite, Asset);

 public:
  Sprite() = default;
  explicit Sprite(const SpriteData& data) : data_(data) {}

  const SpriteData& Data() const { return data_; }
  /// Null once the texture is destroyed.
  Texture* GetTexture() const;

  /// The whole picture, padding included.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  Vector4 Border() const { return data_.border; }
  Vector4 Padding() const { return data_.padding; }
  bool HasBorder() const { return SquaredLength(data_.border) > 0; }
  /// The room that the borders take.
  Vector2 MinSize() const { return {data_.border.x + data_.border.z, data_.border.y + data_.border.w}; }
  float PixelsPerUnit() const { return data_.pixelsPerUnit; }
  bool IsPacked() const { return data_.packed; }

  /// As (uMin, vMin, uMax, vMax): of the picture, and of its part inside the borders. Zero without a texture.
  Vector4 OuterUV() const;
  Vector4 InnerUV() const;

  void Describe(Fields& f) override { data_.Describe(f); }

 private:
  Vector4 ToUV(Vector2 min, Vector2 max) const;

  SpriteData data_;
};

/// Named pictures that share textures.
class SpriteAtlas : public Asset {
  ENGINE_OBJECT(SpriteAtlas, Asset);

 public:
  struct Entry {
    std::string name;
    SpriteData data;

    void Describe(Fields& f);
  };

  void SetEntries(std::vector<Entry> entries);
  /// In order of name.
  const std::vector<Entry>& Entries() const { return entries_; }
  int SpriteCount() const { return static_cast<int>(entries_.size()); }

  /// A new sprite on every call, which the caller destroys. Null when there is none of that name.
  Sprite* GetSprite(std::string_view name) const;

  void Describe(Fields& f) override;

 private:
  std::vector<Entry> entries_;
};

}  // namespace Engine
