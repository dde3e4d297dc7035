/*
 * Connects entity nodes to engine animators: their modes, their controllers, the events of state
 * behaviours and the state kept over a disable. ReadInPool sets the modes but only notes the
 * controller's names; OnAwakeInNodeTree loads the controller and OnDestroyInNodeTree gives it
 * back. Shared override controllers are counted in ControllerItemDic by blob id and controller id.
 * OnDestroyInNodeTree must run before Release, which clears the names and id that it needs.
 */
#include "scene_components/mirrors/rgui_animator.h"

#include "entity/components/inspector_rows.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_tree.h"
#include "velmora/animation/animator_events.h"

namespace Quorvel {

void RGUIAnimatorItem::Describe(RecordFields& f) {
  f.Asset("controller", controller);
  f.Field("updateMode", updateMode);
  f.Field("cullingMode", cullingMode);
  f.Field("controllerID", controllerID);
  // Both bytes are later cast to enums without another check, so values above 2 are stopped here.
  if (updateMode > 2 || cullingMode > 2) f.Fail("an animator's update or culling mode is out of range");
}

// Plays the controller asset itself, found through the node; the controller id, and with it the
// sharing of override controllers, has no part here.
void RGUIAnimatorItem::ToClassic(ClassicNode& node) const {
  auto& animator = node.Add<Animator>();
  animator.updateMode = static_cast<AnimatorUpdateMode>(updateMode);
  animator.cullingMode = static_cast<AnimatorCullingMode>(cullingMode);
  animator.SetRuntimeController(
      Cast<RuntimeAnimatorController>(node.FindAsset(controller, RuntimeAnimatorController::kType)));
}

// Only detaches and forgets. The holds on controllers are given back in OnDestroyInNodeTree, not
// here.
void RGUIAnimator::Release() {
  if (Animator* target = animator.Get()) {
    target->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    target->SetRuntimeController(nullptr);
    target->SetAvatar(nullptr);
  }
  animator = nullptr;
  abName.clear();
  assetName.clear();
  controllerID = 0;
  runtimeAnimatorController = nullptr;
}

void RGUIAnimator::NoneReadInPool() {
  animator = GetGameObject()->GetComponent<Animator>();
  if (!animator) return;
  animator->SetEnabled(true);
  animator->updateMode = AnimatorUpdateMode::Normal;
  animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
}

void RGUIAnimator::ReadInPool(int index) {
  const RGUIAnimatorItem& item = Record<RGUIAnimatorItem>(index);
  animator = GetGameObject()->GetComponent<Animator>();
  // The names and id are kept even when the object has no animator; the asset is not loaded until
  // awake.
  abName = item.controller.bundle;
  assetName = item.controller.asset;
  controllerID = item.controllerID;
  if (!animator) return;
  animator->SetEnabled(IsEnabled());
  animator->updateMode = static_cast<AnimatorUpdateMode>(item.updateMode);
  animator->cullingMode = static_cast<AnimatorCullingMode>(item.cullingMode);
}

void RGUIAnimator::OnAwakeInNodeTree() {
  if (abName.empty() || assetName.empty() || !animator) return;
  const auto load = [&] {
    return Cast<RuntimeAnimatorController>(
        AssetLoadPools::TryGetAsset(abName, assetName, RuntimeAnimatorController::kType));
  };
  // Ids from 0 to 65534 share an override controller; 65535 goes on to the private load below. Say
  // two animators of blob 12 use id 3: the first creates the entry {12, 3}, loads the base and
  // brings the count to 1, the second finds the entry and makes it 2. Without blob data the first
  // half of the key is -1, and OnDestroyInNodeTree must build the same key.
  if (controllerID < kNoSharedController) {
    AnimatorControllerItem& item = ControllerItemDic[{rguiData ? rguiData->rguiDataId : -1, controllerID}];
    // The base is loaded once per entry, not once per animator, so the entry owes a single release
    // however high its count goes. A failed load is not tried again while the entry exists.
    if (!item.overrideController) {
      // A controller that cannot be loaded leaves the override controller over no base.
      RuntimeAnimatorController* base = load();
      item.baseController = base;
      item.overrideController = New<AnimatorOverrideController>(base);
    }
    ++item.refCount;
    animator->SetRuntimeController(item.overrideController.Get());
    return;
  }
  // Set only on this unshared path, so a value here means that this component has its own hold to
  // give back.
  runtimeAnimatorController = load();
  animator->SetRuntimeController(runtimeAnimatorController.Get());
}

void RGUIAnimator::OnDestroyInNodeTree() {
  if (abName.empty() || assetName.empty()) return;
  const int dataId = rguiData ? rguiData->rguiDataId : -1;
  if (controllerID < kNoSharedController) {
    const auto found = ControllerItemDic.find({dataId, controllerID});
    if (found == ControllerItemDic.end()) {
      Log::Error("BigBug! ReleaseAnimatorOverrideController Error! controllerID:{0}, rguiDataId:{1}", controllerID,
                 dataId);
      return;
    }
    AnimatorControllerItem& item = found->second;
    // Holds the count from before the decrement, so 1 means that this was the last user. With two
    // users the first call sees 2 and leaves the entry at 1; the second sees 1 and takes the entry
    // down.
    const int held = item.refCount--;
    if (held == 1) {
      if (animator) animator->SetRuntimeController(nullptr);
      // Destroyed at the end of the frame, so a caller later in this one may still use it.
      Destroy(item.overrideController);
      // Null when the base could not be loaded; then there is no hold to return.
      if (item.baseController) AssetLoadPools::ReleaseInObj(item.baseController.Get());
      ControllerItemDic.erase(found);
    } else if (held < 1) {
      Log::Error(
          "BigBug! ReleaseAnimatorOverrideController refCount Error! controllerID:{0} refCount:{1}, rguiDataId:{2}",
          controllerID, item.refCount, dataId);
    }
    return;
  }
  if (runtimeAnimatorController) AssetLoadPools::ReleaseInObj(runtimeAnimatorController.Get());
  runtimeAnimatorController = nullptr;
}

// The callback is a single static slot, so this replaces whatever was set there, and OnGameStop
// empties it.
void RGUIAnimators::Initialize() { Velmora::AnimatorEventDispatcher::DispatchEventCallback = OnDispatchEvent; }
void RGUIAnimators::OnGameStop() { Velmora::AnimatorEventDispatcher::DispatchEventCallback = nullptr; }

void RGUIAnimators::OnDispatchEvent(SceneObject& object, std::string_view name, std::string_view param,
                                    const AnimatorStateInfo& info) {
  // An event from an object that has no entity node, or whose node has no dispatcher, is dropped
  // silently.
  RGUINode* node = RGUINodeTree::GetNodeInGo(&object);
  if (!node) return;
  if (auto* dispatcher = node->GetCom<RGUIAnimatorEventDispatcher>(ComType::AnimatorEventDispatcher)) {
    dispatcher->DispatchEvent(name, param, info);
  }
}

void RGUIPreserveAnimatorOnDisable::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("Animator", GetInspectorInfo());
}

// The animator is looked up once, at awake; if there is none, the save and the restore below both
// do nothing.
void RGUIPreserveAnimatorOnDisable::OnAwakeInNodeTree() { animator = GetGameObject()->GetComponent<Animator>(); }

void RGUIPreserveAnimatorOnDisable::OnDisableInNodeTree() {
  if (Animator* target = animator.Get()) saved.Save(*target);
}

void RGUIPreserveAnimatorOnDisable::OnEnableInNodeTree() {
  if (Animator* target = animator.Get()) saved.Restore(*target);
}

void RegisterAnimatorKinds() {
  ComKinds::AddMirror<RGUIAnimator, Animator, RGUIAnimatorItem>(ComType::Animator);
  ComKinds::Add<RGUIAnimatorEventDispatcher>(ComType::AnimatorEventDispatcher);
  ComKinds::Add<RGUIPreserveAnimatorOnDisable>(ComType::PreserveAnimatorOnDisable);
}

}  // namespace Quorvel
