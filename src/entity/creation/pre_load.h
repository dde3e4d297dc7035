#pragma once

#include <functional>
#include <string_view>

#include "loading/download/load_priority.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

/// Loads content before it is needed and holds it for a while, so that whoever needs it finds it in the pools.
///
/// `loadComplete` may be empty. It is called once, when all has arrived or failed: perhaps inside the call, and never
/// after the game has stopped. `keepAliveTime` is in seconds.
class WebGLPreLoad {
 public:
  using Complete = std::function<void()>;

  static void Initialize();
  /// Lets go of what has been held long enough.
  static void Update();
  static void OnGameStop();

  /// The time counts from the arrival of the asset itself.
  static void LoadAsset(std::string_view bundleName, std::string_view assetName, const Type& type,
                        Complete loadComplete, LoadPriority loadPriority, int keepAliveTime,
                        bool isIncludeAttachAssets);
  /// Loads the textures, meshes, timeline and clips that the attachments on a template's root will ask for. With the
  /// entity runtime on, the template's names find its stored records. The time counts from now.
  static void LoadAttachAsset(SceneObject* prefab, std::string_view bundleName, std::string_view assetName,
                              Complete loadComplete, LoadPriority loadPriority, int keepAliveTime);
};

}  // namespace Quorvel
