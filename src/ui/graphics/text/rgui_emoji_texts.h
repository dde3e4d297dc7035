#pragma once

#include "platform/objects/object.h"
#include "widgets/emoji/emoji_table.h"

namespace Engine {
class Archive;
class Material;
}  // namespace Engine

namespace Quorvel {

class RGUIEmojiText;

/// What all emoji texts share: the table of names, the material, and the atlas, which is fetched when a text first
/// needs it.
class RGUIEmojiTexts {
 public:
  static constexpr std::string_view kTable = "emoji.txt";
  static constexpr std::string_view kMaterial = "uiemoji.mat";
  static constexpr std::string_view kAtlasBundle = "uis/emoji_atlas";
  static constexpr std::string_view kAtlas = "emoji_tex.png";

  /// Takes the table and the material from the bundle of settings.
  static void LoadAndBuildEmojiSetting(Archive& bundle);
  static void BuildEmojiLookUp(std::string_view text);
  static void OnGameStop();

  /// Both are null until they have been loaded.
  static const EmojiTable* EmojiLookup();
  static Material* TryGetEmojiMat();

  /// Does nothing while the atlas is there or on its way. All texts are rebuilt when it arrives.
  static void TryLoadEmojiTexture();
  static bool HasTexture();

  static void AddEmojiText(RGUIEmojiText& text);
  static void RemoveEmojiText(RGUIEmojiText& text);
};

}  // namespace Quorvel
