/*
 * Ties a 3D model to its window: to the sorting group of the canvas above it, to the nearest
 * rectangle mask, and to the renderers below it, which core_ records and changes. Enabling starts
 * afresh, joins the group, takes the renderers in and marks the group dirty; their orders come
 * later, when the group's update calls SetOverrideOrder. Updates drop renderers that have moved
 * out, and disabling gives the rest back.
 */
#include "ui/models/ui3d_model.h"

#include "platform/canvas/canvas.h"
#include "platform/graphics/scene/renderer.h"
#include "render/modules/srp_effect.h"
#include "ui/order/ui_override_order.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/masks/rect_mask_2d.h"

namespace Quorvel {
namespace {

UI3DModelCore::Owner OwnerOf(const Renderer& renderer, const UI3DModel& self) {
  // The nearest model upwards decides, so a renderer under a nested model is Other to the outer
  // one, though it sits below both.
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
  SetReOrderRender();
  if (auto* effect = object->GetComponent<SRPEffect>()) effect->DisableOptimizeInUI();
}

void UI3DModel::OnRemoveGameObject(SceneObject* object) {
  if (!object) return;
  core_.GiveBackRenderers(*object);
  if (auto* effect = object->GetComponent<SRPEffect>()) effect->ResumeOptimizeInUI();
}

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
    // For a group canvas at 100 and an interval of 60 this is 159, the last order of the band. The
    // core stops renderers one below maxOrder, at 158, so this canvas stays above them unless
    // their order is fixed.
    canvas->SetSortingOrder(group->SortingOrder() + OverrideOrderGroupMgr::Instance().GroupCanvasOrderInterval() - 1);
  }
}

void UI3DModel::SetClipRect(const Rect& clipRect, bool validRect) {
  const Transform* root = rootCanvasTransform_.Get();
  if (!root || !core_.isSupportClip) return;
  const Camera* camera = groupCanvas_ ? groupCanvas_->WorldCamera() : nullptr;
  // An invalid rectangle or a missing camera gives a zero one, which the core takes as no
  // clipping.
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

void UI3DModel::OnParentChanged() {
  ResetRootCanvas();
  SetReOrderRender();
  TryAddClip();
}

void UI3DModel::OnDestroy() { LeaveGroup(); }

void UI3DModel::Reset() {
  Clear();
  ResetRootCanvas();
  core_.Clear();
  core_.TakeInRenderers(GetObject());
  SetReOrderRender();
}

// isSupportClip and overrideSortingOrder survive this, but grey does not: Reset comes through here
// too, so grey has to be set again after enabling.
void UI3DModel::Clear() {
  DropWhatLeft();
  core_.GiveBackAll();
  LeaveGroup();
  core_.isGray = false;
  core_.curClipRect = {};
}

void UI3DModel::ResetRootCanvas() {
  // The old group goes first, because groupCanvas_ is what finds it.
  LeaveGroup();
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
}

void UI3DModel::OnUpdate() { DropWhatLeft(); }

void UI3DModel::TryAddClip() {
  if (!core_.isSupportClip) return;
  RectMask2D* mask = GetObject().GetComponentInParent<RectMask2D>();
  // lastMask_ is the mask that the model is registered with, so a repeated call under the same one
  // adds nothing.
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
