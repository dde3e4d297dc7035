#pragma once

namespace Engine {
class Fields;
struct SpriteData;
}  // namespace Engine

// The importers that need nothing but their own file. docs/content.md describes the source forms.
namespace Quorvel::Pack {

class Context;
struct SourceAsset;

/// `{"TypeName": {fields}}`, for any stored type of asset.
void ImportSetting(Context& context, SourceAsset& asset);
/// A texture and the sprite that covers it.
void ImportPicture(Context& context, SourceAsset& asset);
/// The options beside a picture that are about its sprite.
void ReadSpriteOptions(Engine::Fields& options, Engine::SpriteData& sprite);
void ImportFont(Context& context, SourceAsset& asset);
/// A sound in the package, as a clip; those among the content are played by the host players instead.
void ImportSound(Context& context, SourceAsset& asset);
/// A font whose characters are boxes of its material's texture.
void ImportBitmapFont(Context& context, SourceAsset& asset);
void ImportText(Context& context, SourceAsset& asset);

}  // namespace Quorvel::Pack
