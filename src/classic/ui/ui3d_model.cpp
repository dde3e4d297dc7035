/*
 * Keeps a 3D model's renderers and anchors in step with the window around it. Enabling collects
 * both from the objects below and joins the order group of the canvas above; disabling gives them
 * back and leaves the group. Between the two, updates release the anchors once the model shows,
 * take in the objects they bring and drop what has moved away. The core does the work on renderers
 * and materials, while this class decides when. Changes that affect drawing order mark the group
 * dirty, and the group answers later through SetOverrideOrder.
 */
#include "classic/ui/ui3d_model.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/attachments/game_object_attach.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "render/modules/srp_effect.h"
#include "ui/order/ui_override_order.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/masks/rect_mask_2d.h"

namespace Quorvel {
namespace {

/// Objects that anchors bring are looked for at most this often, in seconds of game time.
constexpr float kCheckInterval = 0.1f;

/// The first effect on the object or an active one below it.
SRPEffect* EffectAt(SceneObject& object) { return object.GetComponentInChildren<SRPEffect>(); }

// Looks at the object itself, so a controller on a child is not told.
void SetIsInUI(SceneObject& object, bool isInUI) {
  if (auto* controller = object.GetComponent<ActorAnimController>()) controller->SetIsInUI(isInUI);
}

// The nearest model at or above the renderer owns it. With one model nested in another, the inner
// model's renderers are therefore Other to the outer one.
UI3DModelCore::Owner OwnerOf(const Renderer& renderer, const UI3DModel& self) {
  const auto* model = renderer.GetObject().GetComponentInParent<UI3DModel>(true);
  if (!model) return UI3DModelCore::Owner::None;
  return model == &self ? UI3DModelCore::Owner::This : UI3DModelCore::Owner::Other;
}

}  // namespace

void UI3DModel::SetIsGrey(bool value) {
  if (core_.isGray == value) return;
  core_.isGray = value;
  core_.RefreshAllMaterials();
}

void UI3DModel::SetIsSupportClip(bool value) {
  if (core_.isSupportClip == value) return;
  core_.isSupportClip = value;
  TryAddClip();
}

void UI3DModel::OnAddGameobject(SceneObject* object) {
  if (!object) return;
  core_.TakeInRenderers(*object);
  TakeInAttachments(*object);
  SetReOrderRender();
  // An actor in a window animates even while no camera of the scene sees it.
  SetIsInUI(*object, true);
  if (auto* effect = object->GetComponent<SRPEffect>()) effect->DisableOptimizeInUI();
}

void UI3DModel::OnRemoveGameObject(SceneObject* object) {
  if (!object) return;
  core_.GiveBackRenderers(*object);
  for (GameObjectAttach* attach : object->GetComponentsInChildren<GameObjectAttach>(true)) {
    std::erase_if(gameObjectAttaches_, [&](const Attached& entry) { return entry.attach == Ref(attach); });
  }
  SetIsInUI(*object, false);
  if (auto* effect = object->GetComponent<SRPEffect>()) effect->ResumeOptimizeInUI();
}

void UI3DModel::TakeInAttachments(SceneObject& object) {
  // Raised again even if the earlier anchors were already released, so that the new ones get their
  // turn in UpdateGoAttachVisiblility.
  isNeedCalcGoAttachRenderering_ = true;
  for (GameObjectAttach* attach : object.GetComponentsInChildren<GameObjectAttach>(true)) {
    // Forced off, an anchor lets its object go; it loads it again once the model shows.
    attach->SetIsForceRenderingOff(true);
    // An anchor already on the list keeps its first child count. Counting again after its object
    // had loaded would raise the mark, and the arrival would go unnoticed.
    const bool isRecorded =
        std::ranges::any_of(gameObjectAttaches_, [&](const Attached& entry) { return entry.attach == Ref(attach); });
    if (!isRecorded) gameObjectAttaches_.push_back({attach, attach->GetTransform().ChildCount()});
  }
}

// Waits until no renderer of the core is forced off, then releases the anchors together and rests
// until TakeInAttachments raises the flag again. A model without renderers counts as shown.
void UI3DModel::UpdateGoAttachVisiblility() {
  if (!isNeedCalcGoAttachRenderering_ || gameObjectAttaches_.empty()) return;
  bool isAnyHidden = false;
  core_.ForEachRenderer([&](const Renderer& renderer) { isAnyHidden = isAnyHidden || renderer.forceRenderingOff; });
  if (isAnyHidden) return;
  isNeedCalcGoAttachRenderering_ = false;
  for (const Attached& entry : gameObjectAttaches_) {
    if (GameObjectAttach* attach = entry.attach.Get()) attach->SetIsForceRenderingOff(false);
  }
}

void UI3DModel::CheckAttachedObjects(float now) {
  lastCheckChildTime_ = now;
  arrived_.clear();
  // An anchor recorded with 2 children that now has 3 has received its object; it moves to
  // arrived_ and is no longer watched. The list is finished with before effects and core are
  // called below.
  std::erase_if(gameObjectAttaches_, [&](const Attached& entry) {
    GameObjectAttach* attach = entry.attach.Get();
    if (!attach || attach->GetTransform().ChildCount() <= entry.childCount) return false;
    arrived_.push_back(attach);
    return true;
  });
  for (const Ref<GameObjectAttach>& attach : arrived_) {
    GameObjectAttach* present = attach.Get();
    if (!present) continue;
    if (SRPEffect* effect = EffectAt(present->GetObject())) effect->DisableOptimizeInUI();
    core_.TakeInRenderers(present->GetObject());
  }
  arrived_.clear();
  SetReOrderRender();
}

// A model without renderers takes no orders and leaves the depth-clearing canvas as it is.
int UI3DModel::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder) {
  if (core_.RendererCount() == 0) return 0;
  const int incOrder = core_.SetOverrideOrder(order, maxOrder);
  RefreshClearZDepthOrder();
  return incOrder;
}

void UI3DModel::RefreshClearZDepthOrder() {
  Canvas* group = groupCanvas_.Get();
  Transform* child = group ? group->GetTransform().Find("UIClearZDepth") : nullptr;
  if (!child) return;
  child->GetObject().SetActive(true);
  if (auto* canvas = child->GetObject().GetComponent<Canvas>()) {
    clearZDepthCanvas_ = canvas;
    canvas->SetOverrideSorting(true);
    // One below the group's order plus the interval: with an order of 1000 and an interval of 100
    // this gives 1099.
    canvas->SetSortingOrder(group->SortingOrder() + OverrideOrderGroupMgr::Instance().GroupCanvasOrderInterval() - 1);
  }
}

void UI3DModel::SetClipRect(const Rect& clipRect, bool validRect) {
  const Transform* root = rootCanvasTransform_.Get();
  if (!root || !core_.isSupportClip) return;
  const Camera* camera = groupCanvas_ ? groupCanvas_->WorldCamera() : nullptr;
  // An invalid rectangle or a missing camera gives the zero vector, the same value that Clear and
  // TryRemoveClip leave in the core.
  core_.SetClipRect(validRect && camera ? UI3DModelCore::ScreenRect(clipRect, *root, *camera) : Vector4{});
}

void UI3DModel::OnEnable() {
  Reset();
  TryAddClip();
}

void UI3DModel::OnDisable() {
  Clear();
  TryRemoveClip();
}

// The new group is joined first, so that SetReOrderRender marks that one dirty and not the group
// just left.
void UI3DModel::OnParentChanged() {
  ResetRootCanvas();
  SetReOrderRender();
  TryAddClip();
}

void UI3DModel::OnDestroy() { LeaveGroup(); }

// Clear also leaves the group, so the canvas is looked up after it; the final SetReOrderRender
// needs that group.
void UI3DModel::Reset() {
  Clear();
  ResetRootCanvas();
  core_.Clear();
  core_.TakeInRenderers(GetObject());
  gameObjectAttaches_.clear();
  TakeInAttachments(GetObject());
  SetReOrderRender();
}

// What has moved to another model is dropped first, so that the give-back below does not reach
// into that model. Greying is reset as well: after the model is disabled and enabled again, it has
// to be asked for anew.
void UI3DModel::Clear() {
  DropWhatLeft();
  for (const Attached& entry : gameObjectAttaches_) {
    GameObjectAttach* attach = entry.attach.Get();
    if (!attach) continue;
    if (SRPEffect* effect = EffectAt(attach->GetObject())) effect->ResumeOptimizeInUI();
  }
  gameObjectAttaches_.clear();
  core_.GiveBackAll();
  LeaveGroup();
  lastCheckChildTime_ = 0;
  core_.isGray = false;
  core_.curClipRect = {};
}

void UI3DModel::ResetRootCanvas() {
  LeaveGroup();
  // Without a scaler above, both references stay null, and SetClipRect then does nothing.
  if (const auto* scaler = GetObject().GetComponentInParent<CanvasScaler>(true)) {
    groupCanvas_ = OverrideOrderGroupMgr::Instance().AddToGroup(this);
    rootCanvasTransform_ = &scaler->GetTransform();
  }
}

void UI3DModel::LeaveGroup() {
  OverrideOrderGroupMgr::Instance().RemoveFromGroup(std::exchange(groupCanvas_, nullptr), this);
  rootCanvasTransform_ = nullptr;
}

void UI3DModel::SetReOrderRender() { OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas_); }

void UI3DModel::DropWhatLeft() {
  core_.DropRenderersThatLeft([this](const Renderer& renderer) { return OwnerOf(renderer, *this); }, true);
  // Drops anchors whose nearest model is no longer this one. Entries whose anchor is destroyed
  // stay, which is why the loops over the list test for null.
  std::erase_if(gameObjectAttaches_, [this](const Attached& entry) {
    const GameObjectAttach* attach = entry.attach.Get();
    return attach && attach->GetObject().GetComponentInParent<UI3DModel>(true) != this;
  });
}

void UI3DModel::OnUpdate() {
  // Attached objects never show before the model itself does.
  UpdateGoAttachVisiblility();
  const float now = Time::GameTime();
  if (now - lastCheckChildTime_ < kCheckInterval) return;
  if (!gameObjectAttaches_.empty()) CheckAttachedObjects(now);
  DropWhatLeft();
}

void UI3DModel::TryAddClip() {
  if (!core_.isSupportClip) return;
  RectMask2D* mask = GetObject().GetComponentInParent<RectMask2D>();
  // With the same mask as before there is nothing to do; otherwise the old mask lets go before the
  // new one takes the model, so it is registered with one at a time.
  if (lastMask_ == mask) return;
  if (const Ref<RectMask2D> previous = std::exchange(lastMask_, mask)) previous->RemoveClippable(this);
  if (mask) mask->AddClippable(this);
}

void UI3DModel::TryRemoveClip() {
  if (!core_.isSupportClip) return;
  if (const Ref<RectMask2D> previous = std::exchange(lastMask_, nullptr)) previous->RemoveClippable(this);
  core_.curClipRect = {};
}

}  // namespace Quorvel
