#pragma once

#include <cstdint>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Loads in idle time, one after another, the assets that the role's next few levels will need, and has the preloader
/// hold them. It begins once the role's profession and sex are known.
class WebGLStealLoad {
 public:
  enum class AssetType : int16_t { Unknown, Texture, Mesh, GameObject, AnimClip, SpriteAtlas };

  /// As the start-up configuration stores it.
  struct LoadAssetItem {
    int32_t abNameStrId = 0;
    int32_t assetNameStrId = 0;
    /// The role level from which it is wanted.
    int16_t level = 0;
    AssetType assetType = AssetType::Unknown;
    // Negative for every role.
    int16_t prof = -1;
    int16_t sex = -1;
  };

  struct Progress {
    int stealLoadIndex;
    int targetLoadIndex;
  };

  /// Up to this level a role is new.
  static constexpr int xinshou0Level = 3;
  /// Whether a new role's own assets are all loaded first, at high priority. It outlasts a restart.
  static inline bool useStealLoadProfSexXinshou0 = false;

  /// Claims its two sections of the start-up configuration.
  static void Initialize();
  static bool ReadDataInBuffer(ByteSpan section, int settingId);
  /// Chooses list 0 or 1.
  static void SetUseSttingId(int settingId);
  static void SetIsUseProfSexXinshou0Load(bool value) { useStealLoadProfSexXinshou0 = value; }

  static void StartSteal();
  static void Update();
  static void OnRoleLevelChange();
  static void Clear();

  /// Null for a kind of asset that cannot be loaded.
  static const Type* TryGetType(AssetType assetType);
  static Progress GetProgress();
};

}  // namespace Quorvel
