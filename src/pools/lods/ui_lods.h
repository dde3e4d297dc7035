#pragma once

#include <string>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/assets/asset.h"

namespace Engine {
class Component;
class Sprite;
class Texture;
}  // namespace Engine

namespace Quorvel {

class UILodsSetting : public Asset {
  ENGINE_OBJECT(UILodsSetting, Asset);

 public:
  static constexpr std::string_view kAssetName = "uilodssetting.asset";

  /// A window and the packs that hold its reduced pictures, all by string id.
  struct PrefabItem {
    int32_t abNameStrId = 0;
    int32_t assetNameStrId = 0;
    std::vector<int32_t> packageStrIdList;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override;

  bool isUse = false;
  // The budget in MiB, by the device's class.
  int32_t lowMemSizeLimit = 10;
  int32_t normalMemSizeLimit = 20;
  int32_t bigMemSizeLimit = 50;
  /// The packs that are fetched in the background.
  std::vector<std::string> stealLoadPackage;
  std::vector<PrefabItem> prefabs;
  // What the collection check passes over: textures by the start or the whole of their bundle's name, and windows.
  std::vector<std::string> excludeCollectRawimagePrefixList;
  std::vector<std::string> excludeAbList;
  std::vector<std::string> excludePrefabAbList;
};

/// Reduced copies of the interface's pictures, which an image shows while its real one downloads. They come in packs
/// that a window's template waits for, and stay until the game stops. Once they fill the budget, no window waits.
class UILods {
 public:
  using Name = std::string_view;

  /// A reduced bundle is named like the real one, with the first of these in place of the second.
  static constexpr Name kLodFolder = "uis/lods/";
  static constexpr Name kRealFolder = "uis/";

  /// Without a setting it stays off.
  static void Initialize(const UILodsSetting* setting);
  /// Loads a few assets of the packs that came in the background, and asks for the next such pack.
  static void Update();
  static void OnGameStop();
  static void StartSteal();
  static void SetIsUse(bool isUse);

  static bool IsNeedLoadPrefabLod(Name bundleName, Name assetName);
  /// Each pack is asked for once in a run, and one that fails counts as done.
  static void TryLoadPrefabLod(Name bundleName, Name assetName, LoadPriority loadPriority);
  static bool IsPrefabLodLoadComplete(Name bundleName, Name assetName);
  /// Whether a pack that a window needs at once is on its way.
  static bool IsUILodSyncLoading();

  /// By the real picture's names. Null if there is no reduced one.
  static Sprite* TryGetLodSprite(Name bundleName, Name spriteName);
  static Texture* TryGetLodTexture(Name assetName);

  /// In debug runs, reports once a large texture that a classic window has loaded and that has no reduced copy.
  static void OnCollectLoadTexture(const Component& attachment, Name bundleName, Name assetName,
                                   const Texture* texture);

  static int TotalTextureCount();
  static int64_t TotalTextureSize();
};

}  // namespace Quorvel
