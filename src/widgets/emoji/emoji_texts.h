#pragma once

#include <functional>
#include <optional>
#include <span>

#include "platform/assets/asset.h"
#include "widgets/emoji/emoji_table.h"

namespace Engine {

class Archive;
class EmojiText;
class Material;
class Texture;

/// The emoji table as a setting asset, "emojiasset.asset", which classic texts read.
class EmojiTableObject : public Asset {
  ENGINE_OBJECT(EmojiTableObject, Asset);

 public:
  struct Entry {
    void Describe(Fields& f);

    std::string key;
    EmojiInfo info;
  };

  void Describe(Fields& f) override;
  EmojiTable ToTable() const { return ToTable(emojiInfoTabs); }
  /// Names the entries in their order. A repeated name is logged, and the first one kept.
  static EmojiTable ToTable(std::span<const Entry> entries);

  /// Not read.
  int32_t emojiCount = 0;
  /// In lookup order.
  std::vector<Entry> emojiInfoTabs;
};

/// What the emoji texts of both runtimes share: the table of names, the material and the atlas, which is fetched once
/// a text first shows an emoji. Main thread only.
class EmojiTexts {
 public:
  static constexpr std::string_view kTableAsset = "emojiasset.asset";
  static constexpr std::string_view kMaterial = "uiemoji.mat";
  static constexpr std::string_view kAtlasBundle = "uis/emoji_atlas";
  static constexpr std::string_view kAtlas = "emoji_tex.png";

  /// Takes the atlas; says whether it was still wanted, which it is not once the game has restarted.
  using AtlasArrived = std::function<bool(Texture*)>;
  /// What the layers above lend: the download, and the rebuild of the entity runtime's texts.
  struct Services {
    void (*fetchAtlas)(AtlasArrived arrived) = nullptr;
    void (*rebuildOtherTexts)() = nullptr;
  };

  static void Initialize(const Services& services);
  /// The classic start-up: the table asset and the material of the settings bundle.
  static void LoadAndBuildEmojiSetting(Archive& bundle);
  /// The editor's own path, which has nothing to load.
  static void TryLoadEmojiEditor() {}
  /// Forgets the atlas, the material and the classic texts. The table stays until the next start-up replaces it.
  static void OnGameStop();

  static void BuildEmojiLookUp(EmojiTable table);
  /// Null until a table has been built.
  static const EmojiTable* EmojiLookup();
  static Material* TryGetEmojiMat();
  static void SetEmojiMat(Material* material);

  /// Does nothing while the atlas is there or on its way, or when content comes from local files. Every text is
  /// rebuilt when it arrives; after a failure the next text that needs it asks again.
  static void TryLoadEmojiTexture();
  static bool HasTexture();

  static void AddEmojiText(EmojiText& text);
  static void RemoveEmojiText(EmojiText& text);
};

}  // namespace Engine
