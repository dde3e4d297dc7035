#pragma once

#include "platform/objects/object.h"
#include "widgets/emoji/emoji_texts.h"

namespace Engine {
class Archive;
class Material;
}  // namespace Engine

namespace Quorvel {

class RGUIEmojiText;

/// The entity runtime's face of EmojiTexts: its table comes as text, and its texts are rebuilt with the classic ones.
class RGUIEmojiTexts {
 public:
  static constexpr std::string_view kTable = "emoji.txt";
  static constexpr std::string_view kMaterial = EmojiTexts::kMaterial;
  static constexpr std::string_view kAtlasBundle = EmojiTexts::kAtlasBundle;
  static constexpr std::string_view kAtlas = EmojiTexts::kAtlas;

  /// Takes the table and the material from the bundle of settings.
  static void LoadAndBuildEmojiSetting(Archive& bundle);
  static void BuildEmojiLookUp(std::string_view text);
  /// The runtime's start hook: the table arrives with the start-up bundle, so there is nothing to do yet.
  static void Initialize() {}
  static void OnGameStop();

  /// Both are null until they have been loaded.
  static const EmojiTable* EmojiLookup();
  static Material* TryGetEmojiMat();

  /// Does nothing while the atlas is there or on its way. All texts are rebuilt when it arrives.
  static void TryLoadEmojiTexture();
  static bool HasTexture();

  /// The two services that EmojiTexts needs from this layer: the atlas's download, and these texts' rebuild.
  static void FetchAtlas(EmojiTexts::AtlasArrived arrived);
  static void RebuildAll();

  static void AddEmojiText(RGUIEmojiText& text);
  static void RemoveEmojiText(RGUIEmojiText& text);
};

}  // namespace Quorvel
