#include "tools/pack/importers/file_importers.h"

#include "platform/assets/stored_types.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/text/font.h"
#include "platform/graphics/texture.h"
#include "tools/pack/context.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {

void ImportSetting(Context& context, SourceAsset& asset) {
  const JsonNode root = context.tree.ReadJson(asset.file);
  const std::vector<JsonNode> members = root.Members();
  if (members.size() != 1) root.Fail("expected one member, named after the asset's type and holding its fields");

  const JsonNode& fields = members.front();
  const Type* type = StoredTypes::Find(fields.Key());
  Asset* setting = type && type->IsA(Asset::kType) ? Cast<Asset>(type->create()) : nullptr;
  if (!setting) fields.Fail("there is no such type of asset");
  JsonFields(context, fields).Read(asset.Adopt(*setting));
}

void ImportPicture(Context& context, SourceAsset& asset) {
  auto& texture = asset.Add<Texture2D>();
  if (const Result<> loaded = texture.LoadImageToStore(context.tree.Read(asset.file)); !loaded) {
    throw SourceError(asset.file, loaded.Error());
  }
  SpriteData sprite{&texture, {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())}};

  if (const std::optional<JsonNode> options = context.tree.ReadOptions(asset.file)) {
    JsonFields fields(context, *options);
    fields.Field("border", sprite.border);
    fields.Field("pivot", sprite.pivot);
    fields.Field("pixelsPerUnit", sprite.pixelsPerUnit);
    fields.Read(texture);
  }
  asset.Add<Sprite>(sprite);
}

void ImportFont(Context& context, SourceAsset& asset) {
  if (!asset.Add<Font>().LoadOutlines(context.tree.Read(asset.file))) {
    throw SourceError(asset.file, "this is no TrueType or OpenType font");
  }
}

void ImportText(Context& context, SourceAsset& asset) {
  asset.Add<TextAsset>().text = AsText(context.tree.Read(asset.file));
}

}  // namespace Quorvel::Pack
