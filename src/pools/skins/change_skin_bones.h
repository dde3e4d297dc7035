#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include "entity/creation/game_objects.h"
#include "foundation/containers/object_pool.h"
#include "pools/skins/change_skin_bone.h"

namespace Quorvel {

using Engine::Object;

/// What a change-of-skin component of either runtime offers the shared queue and the object pool's requester.
class ISkinChanger {
 public:
  /// Puts `newPart` (an actor render of the runtime's own kind, or null) on one part of the actor.
  virtual void ChangeSkinPart(SkinType skinType, Object* newPart, int resId) = 0;
  /// Null without folding.
  virtual ChangeSkinBone* GetSkinBone() const = 0;
  /// The component itself, to hold it weakly.
  virtual Object& SkinChangerObject() = 0;

 protected:
  ~ISkinChanger() = default;
};

/// How the scripts hold an actor's folding record: by the change-of-skin component that owns it, so that a record or a
/// component that has gone reads as none.
struct ChangeSkinBoneHandle {
  Ref<Object> changeSkin;
  ChangeSkinBone* Get() const;
};

/// The actors waiting to be folded, the queue of whole-body changes and the requester that gives a pooled actor only
/// to a request for the same three parts. Both runtimes' change-of-skin components use it; Upate runs each frame and
/// folds at most one actor and applies at most one whole-body change. Main thread only.
class ChangeSkinBones {
 public:
  enum class ChangeSkinState : int32_t { None = 0, Waiting = 1, Cancel = 2, Succ = 3 };

  /// A queued whole-body change. Its parts and owner are held weakly: either may go before it is applied.
  struct ChangeSkinItem {
    Ref<Object> changeSkin;
    Ref<Object> bodyPartAr, facePartAr, hairPartAr;
    int32_t bodyResId = 0, faceResId = 0, hairResId = 0;
    ChangeSkinState state = ChangeSkinState::None;
  };

  /// Lets the object pool hand a parked actor whose bones are folded only to a request for the same three parts.
  class ChangeSkinBoneObjRequester : public GameObjects::IRequester {
   public:
    void OnCreate(SceneObject& object) override;
    void OnGetInPool(IRequester* oldRequester) override;
    bool IsCanGetInObjPool(IRequester* newRequester) override;
    void Dispose() override;

    int32_t bodyResId = 0, faceResId = 0, hairResId = 0;
    Ref<Object> changeSkin;
  };

  /// How a runtime finds the change-of-skin component of an object it made; each runtime adds one.
  using Finder = ISkinChanger* (*)(SceneObject& object);
  static void AddFinder(Finder finder);
  static ISkinChanger* FindSkinChanger(SceneObject& object);

  /// Once a frame, with or without the entity runtime.
  static void Upate();
  /// At a restart: the set, the table and the queue are emptied; queued items go back to their pool.
  static void OnGameStop();

  static void AddChangeSkin(ChangeSkinBone* changeSkinBone);
  static void RemoveChangeSkin(ChangeSkinBone* changeSkinBone);
  static bool IsWaiting(const ChangeSkinBone* changeSkinBone);

  /// Object creation through the pool with a requester for these three parts; the id of GameObjects.
  static int CreateInId(int bundleNameId, int assetNameId, GameObjects::Complete complete, LoadPriority loadPriority,
                        int bodyResId, int faceResId, int hairResId);
  static int CreateAndAttachInId(int bundleNameId, int assetNameId, GameObjects::Complete complete,
                                 LoadPriority loadPriority, int bodyResId, int faceResId, int hairResId);

  /// Queues all three parts for one later frame. A second request before then replaces the first in its place.
  static void ChangeSkinAllPartAsync(ISkinChanger* changeSkin, Object* bodyPartAr, Object* facePartAr,
                                     Object* hairPartAr, int bodyResId, int faceResId, int hairResId);
  static void CancelChangeSkinAllPart(ISkinChanger* changeSkin);

  struct Counts {
    int waitingToFold = 0;
    int queuedChanges = 0;  ///< In the queue, cancelled ones too.
    int pendingChanges = 0;
    int itemsLent = 0;
    int requestersLent = 0;
  };
  static Counts GetCounts();

 private:
  static GameObjects::Requester NewRequester(int bodyResId, int faceResId, int hairResId);
};

}  // namespace Quorvel
