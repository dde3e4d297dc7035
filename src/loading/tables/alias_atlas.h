#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "loading/tables/database.h"

namespace Quorvel {

/// Where a sprite is shown.
enum class AliasAtlasType : int32_t { None, MainUI, MainUITask };

/// The sprites that the busiest screens use are copied into a few shared atlases, which saves downloads and draws.
/// This finds the copy that suits the login phase and the player's level.
class WebGLAliasAtlas {
 public:
  using Name = std::string_view;

  static constexpr Name aliasAtlasName_Login = "Login";
  static constexpr Name aliasAtlasName_Xinshou0 = "Xinshou0";
  static constexpr Name aliasAtlasName_MainUI = "MainUI";
  static constexpr Name aliasAtlasName_MainUITask = "MainUITask";
  static constexpr Name aliasAtlasName_ItemIcon = "ItemIcon";
  static constexpr Name aliasAtlasName_Common = "Common";

  static constexpr Name aliasAtlasAbName_Login = "uis/icons/aliasatlas/login_atlas";
  static constexpr Name aliasAtlasAbName_Xinshou0 = "uis/icons/aliasatlas/xinshou0_atlas";
  static constexpr Name aliasAtlasAbName_MainUI = "uis/icons/aliasatlas/mainui_atlas";
  static constexpr Name aliasAtlasAbName_MainUITask = "uis/icons/aliasatlas/mainuitask_atlas";
  static constexpr Name aliasAtlasAbName_ItemIcon = "uis/icons/aliasatlas/itemicon_atlas";
  static constexpr Name aliasAtlasAbName_Common = "uis/icons/aliasatlas/common_atlas";

  /// The own atlases of the main interface and of the scene-loading screen.
  static constexpr Name atlasABName_MainUI = "uis/view/mainui/images_atlas";
  static constexpr Name aName_SceneLoading = "uis/view/scene_load/images_atlas";

  /// The last level of the newbie phase, and the last at which its atlas is still used.
  static constexpr int aliasAtlasName_Xinshou0_Level = 3;
  static constexpr int aliasAtlasName_Xinshou0_MaxLevel = 10;

  static bool ReadDataInBuffer(ByteSpan section);

  /// Nothing if the sprite should be loaded from its own bundle.
  static std::optional<AssetPath> TryGetAliasName(Name bundleName, Name assetName, AliasAtlasType type);
  /// In debug runs, reports a sprite that is being loaded from elsewhere when it belongs in a shared atlas.
  static void TryCheckAliasAtlasWarm(Name bundleName, Name spriteName, AliasAtlasType type);
  static bool IsNeedCheckAliasAtlasWarm();

  /// Whether the sprite atlas pool has that bundle's atlas loaded.
  static inline bool (*isExistsAtlas)(Name bundleName) = nullptr;
};

}  // namespace Quorvel
