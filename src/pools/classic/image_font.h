#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/canvas/text/text_settings.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Quorvel {

/// Draws a short string, such as a counter, with one sprite of an atlas for each character, in the rectangle and the
/// colour of the image on its object. The string stays hidden until every sprite is there; the sprites go back to their
/// pool whenever it is disabled.
class ImageFont final : public BaseMeshEffect {
  ENGINE_OBJECT(ImageFont, BaseMeshEffect);

 public:
  /// Characters past these many are drawn without a picture.
  static constexpr size_t kMaxCharAmount = 32;

  struct SpriteItem {
    void Describe(Fields& f);

    /// One character.
    std::string key;
    std::string assetName;
    /// In units.
    int32_t charWidth = 0;
    Ref<Sprite> sprite;
  };

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view value);
  /// Takes the pictures of the text again.
  void OnTextChange();
  float CharSpace() const { return charSpace_; }
  void SetCharSpace(float value);
  /// Only the column counts: every character is as high as the image.
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor value);
  void SetSprites(std::string bundle, std::vector<SpriteItem> items);
  bool IsAllLoaded() const { return allLoaded_; }
  /// The width of the string, in units.
  float GetSumWidth();

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override { TryGetSprite(false); }

  void OnTextChangeTo(std::string_view value);
  void ReadKeys();
  void TryUseAliasAtlasName();
  void TryGetSprite(bool isRetryDownloadAgain);
  void FlushOuterUVs();
  const SpriteItem* ItemOf(char16_t character) const;

  std::string text_;
  std::u16string characters_;
  float charSpace_ = 0;
  TextAnchor alignment_ = TextAnchor::MiddleLeft;
  std::string bundleName_;
  std::vector<SpriteItem> sprites_;
  /// The character of each item; none for a key that is not one.
  std::vector<char16_t> keys_;
  Ref<Image> image_;
  std::array<Vector4, kMaxCharAmount> outerUVs_{};
  float sumWidth_ = 0;
  bool allLoaded_ = false;
};

}  // namespace Quorvel
