#pragma once

#include <functional>
#include <string_view>

#include "loading/download/load_priority.h"
#include "platform/objects/object.h"

namespace Quorvel {

class WebGLAssetPools;

/// Loads any asset for those who want a callback instead of polling: the scripts above all. Main thread only.
///
/// All loads of one bundle and asset share one record and its id, and the first of them fixes the type and the flags.
/// Every load that returns an id is one hold, whether the asset comes or not, and is given back by one Release. The
/// completion may run inside the call; it gets no asset after a failure, and is not called once nobody holds the
/// record.
///
/// A template is asked for as a SceneObject and arrives as one: the root of the classic template or, with the entity
/// runtime on, an identifier. `isPreloadRguiData` asks for a built instance in place of the identifier.
class AssetLoadPools {
 public:
  using Name = std::string_view;
  using Complete = std::function<void(int id, Object* asset)>;

  static void Initialize();
  static void Update();
  /// Forgets every record. The pools unload the assets themselves.
  static void OnGameStop();

  static void AddBuiltinAssetPool(const Type& poolType, WebGLAssetPools& pools);
  /// The typed pool of exactly this type, or else one that is made for it and updated here.
  static WebGLAssetPools& GetAssetPoolsInType(const Type& type);

  /// Gives 0, and completes at once with 0, for a bundle that the manifest does not know.
  static int LoadAsset(Name bundleName, Name assetName, const Type& type, Complete complete, LoadPriority loadPriority,
                       bool isRetryDownloadAgain, bool isPreloadRguiData);
  static int LoadAssetInId(int bundleNameId, int assetNameId, const Type& type, Complete complete,
                           LoadPriority loadPriority, bool isRetryDownloadAgain, bool isPreloadRguiData);
  static int LuaLoadAssetInId(int bundleNameId, int assetNameId, const Type& type, int completeLuaFunId,
                              LoadPriority loadPriority, bool isRetryDownloadAgain, bool isPreloadRguiData);
  // These two complete once the textures and meshes attached to a template are in as well.
  static int LoadAssetAttachInId(int bundleNameId, int assetNameId, const Type& type, Complete complete,
                                 LoadPriority loadPriority, bool isRetryDownloadAgain, bool isPreloadRguiData);
  static int LuaLoadAssetAttachInId(int bundleNameId, int assetNameId, const Type& type, int completeLuaFunId,
                                    LoadPriority loadPriority, bool isRetryDownloadAgain, bool isPreloadRguiData);

  /// For an asset whose bundle is in memory. Otherwise it logs and gives null, and the load goes on with its hold.
  static Object* TryGetAsset(Name bundleName, Name assetName, const Type& type);
  static Object* TryGetAssetInId(int bundleNameId, int assetNameId, const Type& type);

  static void Release(int assetItemId);
  static bool ReleaseInObj(Object* asset);

  /// The records that a load of their names would find.
  static int AssetCount();
};

}  // namespace Quorvel
