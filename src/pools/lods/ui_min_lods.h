#pragma once

#include "platform/assets/asset.h"

namespace Engine {
class Sprite;
class Texture;
}  // namespace Engine

namespace Quorvel {

class UIMinLodsSetting : public Asset {
  ENGINE_OBJECT(UIMinLodsSetting, Asset);

 public:
  static constexpr std::string_view kAssetName = "uiminlodssetting.asset";

  void Describe(Fields& f) override;

  bool isUse = false;
};

/// The pictures of last resort for entity images: one pack of tiny archives that stays in memory, each opened when it
/// is first asked for. While it is in use, classic templates do not wait for their reduced pictures.
class UIMinLods {
 public:
  using Name = std::string_view;

  enum class LoadState { None, Loading, LoadFail, LoadError, LoadSucc };

  static constexpr Name lzmaName = "lzmas/minlods";
  /// An archive is named like the real bundle, with this in place of "uis/".
  static constexpr Name kFolder = "uis/minlods/";
  /// Holds the pictures of all raw images.
  static constexpr Name rawimagesAbName = "uis/rawimages";

  /// Without a setting it stays off.
  static void Initialize(const UIMinLodsSetting* setting);
  static void OnGameStop();
  /// Once in a run, whatever comes of it.
  static void StartLoadLzmas();

  static bool IsUse();
  static LoadState GetLoadState();

  /// By the real picture's names. Null if there is no minimal one.
  static Sprite* TryGetSprite(Name bundleName, Name spriteName);
  static Texture* TryGetTexture(Name bundleName, Name assetName);
};

}  // namespace Quorvel
