/*
 * Turns one source file into the objects of its asset: a setting, a picture with its sprite, a
 * font, a sound or a text. The importers read bytes or JSON through context.tree and put what they
 * make into the SourceAsset they are given. JSON members reach the objects' fields through
 * JsonFields. A source that fails to load or to pass a check ends in an error tied to its file or
 * JSON node.
 */
#include "tools/pack/importers/file_importers.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/media/audio_source.h"
#include "tools/pack/context.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {

void ImportSetting(Context& context, SourceAsset& asset) {
  const JsonNode root = context.tree.ReadJson(asset.file);
  const std::vector<JsonNode> members = root.Members();
  if (members.size() != 1) root.Fail("expected one member, named after the asset's type and holding its fields");

  // The member's key picks the type and its value holds the fields, so the type must be known
  // before any field can be read.
  const JsonNode& fields = members.front();
  const Type* type = StoredTypes::Find(fields.Key());
  // An unknown name and a stored type that is no Asset both end as null here, and so share the
  // error below.
  Asset* setting = type && type->IsA(Asset::kType) ? Cast<Asset>(type->create()) : nullptr;
  if (!setting) fields.Fail("there is no such type of asset");
  JsonFields(context, fields).Read(asset.Adopt(*setting));
}

void ReadSpriteOptions(Fields& options, SpriteData& sprite) {
  options.Field("border", sprite.border);
  options.Field("pivot", sprite.pivot);
  options.Field("pixelsPerUnit", sprite.pixelsPerUnit);
}

void ImportPicture(Context& context, SourceAsset& asset) {
  auto& texture = asset.Add<Texture2D>();
  if (const Result<> loaded = texture.LoadImageToStore(context.tree.Read(asset.file)); !loaded) {
    throw SourceError(asset.file, loaded.Error());
  }
  // Without options the sprite covers the whole texture, so the image must be loaded before its
  // width and height are asked for.
  SpriteData sprite{&texture, {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())}};

  if (const std::optional<JsonNode> options = context.tree.ReadOptions(asset.file)) {
    JsonFields fields(context, *options);
    // One options object serves both: the sprite's three members are read first, then the same
    // JsonFields fills the texture.
    ReadSpriteOptions(fields, sprite);
    fields.Read(texture);
  }
  asset.Add<Sprite>(sprite);
}

void ImportFont(Context& context, SourceAsset& asset) {
  if (!asset.Add<Font>().LoadOutlines(context.tree.Read(asset.file))) {
    throw SourceError(asset.file, "this is no TrueType or OpenType font");
  }
}

void ImportBitmapFont(Context& context, SourceAsset& asset) {
  auto& font = asset.Add<Font>();
  const JsonNode root = context.tree.ReadJson(asset.file);
  JsonFields fields(context, root);
  Ref<Material> material;
  Vector2 textureSize;
  int size = 0;
  fields.Field("material", material);
  fields.Field("textureSize", textureSize);
  fields.Field("size", size);
  // The keys of this member are characters rather than fixed field names, so it is taken here and
  // walked separately below.
  fields.Take("characters");
  fields.Finish();
  // The sides of the texture divide the boxes below, so neither may be zero.
  if (!material || size <= 0 || textureSize.x <= 0 || textureSize.y <= 0) {
    root.Fail("a bitmap font needs a material, a size and a textureSize");
  }

  std::vector<BitmapCharacter> characters;
  const JsonNode boxes = root.At("characters");
  JsonFields boxFields(context, boxes);
  for (const JsonNode& member : boxes.Members()) {
    // The key must be one UTF-16 unit. An empty key fails, and so does a character beyond U+FFFF,
    // which takes two units.
    const std::u16string code = ToUtf16(member.Key());
    if (code.size() != 1) member.Fail("expected a single character");
    Rect box;
    boxFields.Field(member.Key(), box);
    // Boxes count from the top, as in a paint program; texture coordinates count from the bottom.
    const Rect uv{box.x / textureSize.x, 1 - (box.y + box.height) / textureSize.y, box.width / textureSize.x,
                  box.height / textureSize.y};
    // In a texture of 100 by 200, a box at 10, 20 of 30 by 40 gets the uv 0.1, 0.7, 0.3, 0.2.
    characters.push_back({code[0], {0, 0, box.width, box.height}, uv, box.width});
  }
  const auto lineHeight = static_cast<float>(size);
  font.SetBitmapCharacters(size, {lineHeight, lineHeight}, std::move(characters), material.Get());
}

void ImportSound(Context& context, SourceAsset& asset) {
  if (const Result<> loaded = asset.Add<AudioClip>().LoadFileToStore(context.tree.Read(asset.file)); !loaded) {
    throw SourceError(asset.file, loaded.Error());
  }
}

void ImportText(Context& context, SourceAsset& asset) {
  asset.Add<TextAsset>().text = AsText(context.tree.Read(asset.file));
}

}  // namespace Quorvel::Pack
