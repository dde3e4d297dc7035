#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "loading/download/load_priority.h"
#include "loading/tables/database.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

/// Creates objects from templates by bundle and asset name, within per-frame budgets that depend on the priority, and
/// parks released ones for the next creation of the same template. Main thread only.
///
/// Each creation has an id of its own, which is released once, whether the object has come yet or not. The completion
/// may run inside the call. It gets id 0 and no object if the template fails to load, and is not called after a release
/// or if the parent is destroyed while the object is being built. The caller must not destroy the object itself.
class GameObjects {
 public:
  using Name = std::string_view;
  using Complete = std::function<void(int id, SceneObject* object)>;
  /// Runs in some later update, if the object was parked. Until it has, the object is not reused.
  using Cleanup = std::function<void(SceneObject* object)>;

  /// Lets native code choose among the parked objects.
  class IRequester {
   public:
    virtual ~IRequester() = default;
    virtual void OnCreate(SceneObject& object) = 0;
    /// It has taken over an object that was parked for `oldRequester`, who may be nobody.
    virtual void OnGetInPool(IRequester* oldRequester) = 0;
    /// Asked of a parked object's requester.
    virtual bool IsCanGetInObjPool(IRequester* newRequester) = 0;
    /// Its record is being cleared.
    virtual void Dispose() = 0;
  };
  using Requester = std::shared_ptr<IRequester>;

  struct Statistics {
    int goCount = 0;  ///< In use or parked.
    int goCountInPool = 0;
    int goMemPolicyCountInPool = 0;
    int waitLoadCount = 0;
    int waitCreatCount = 0;
  };

  /// Off while the loading-scene view is open.
  static inline bool isUseBudgetLimit = true;
  /// For the grey component: called with true before a parked object is moved back into use, and with false after.
  static inline void (*onResumeInGoPool)(bool isResuming) = nullptr;

  /// After the entity runtime has been switched on or off.
  static void Initialize();
  static void Update();
  static void OnGameStop();

  /// Gives 0, and never completes, for a bundle that the manifest does not know.
  static int Create(Name bundleName, Name assetName, bool useGoPool, Complete complete, LoadPriority loadPriority,
                    Transform* parent);
  static int CreateInId(int bundleNameId, int assetNameId, bool useGoPool, Complete complete, LoadPriority loadPriority,
                        Transform* parent);
  static int LuaCreateInId(int bundleNameId, int assetNameId, bool useGoPool, int completeFunId,
                           LoadPriority loadPriority, Transform* parent);
  static int CreateInIdWithRequester(int bundleNameId, int assetNameId, bool useGoPool, Complete complete,
                                     LoadPriority loadPriority, Requester iRequester);
  // These three first load the textures and meshes attached to the template.
  static int CreateAndAttachInId(int bundleNameId, int assetNameId, bool useGoPool, Complete complete,
                                 LoadPriority loadPriority, Transform* parent);
  static int LuaCreateAndAttachInId(int bundleNameId, int assetNameId, bool useGoPool, int completeLuaFunId,
                                    LoadPriority loadPriority, Transform* parent);
  static int CreateAndAttachInIdWithRequester(int bundleNameId, int assetNameId, bool useGoPool, Complete complete,
                                              LoadPriority loadPriority, Requester iRequester);

  /// At once, or null if the template cannot be had at once. The object goes back through ReleaseInObj.
  static SceneObject* TryGetOrCreate(Name bundleName, Name assetName, bool useGoPool, Transform* parent);
  static SceneObject* TryGetOrCreateInId(int bundleNameId, int assetNameId, bool useGoPool, Transform* parent);

  /// An unknown id is ignored. With `isDelayDestroy` the object stays until the next update.
  static void Release(int goItemId, Cleanup cleanup = nullptr, bool isDelayDestroy = false);
  /// False for anything but an object in use.
  static bool ReleaseInObj(Object* obj, Cleanup cleanup = nullptr);

  /// The entity runtime has destroyed this object's node.
  static void OnDestroyRGUIGo(Ref<SceneObject> gameObject, int nodeId);

  // Of an object in use. The names last as long as it is.
  static std::optional<AssetPath> TryGetGoAbAssetName(SceneObject* gameObject);
  static SceneObject* TryGetGoPrefab(SceneObject* gameObject);
  static bool IsGoUsing(SceneObject* gameObject);

  static bool IsLoadComplete(int gameId);
  static Statistics GetStatistics();
};

}  // namespace Quorvel
