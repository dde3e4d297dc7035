/*
 * Puts canvas settings from stored records onto engine components that are reused from life to
 * life. Each item writes its fields to a live component or to a classic node. ReadInPool sets a
 * component up from its record, NoneReadInPool does so without one, and Release clears it for the
 * next life. OnLinkInNodeTree uses the camera link that ReadInPool stored, so it has to come
 * later.
 */
#include "entity/components/canvas_components.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/scene/camera.h"
#include "widgets/graphics/canvas/canvas_scaler.h"

namespace Quorvel {

void CanvasRendererItem::ToClassic(ClassicNode& node) const { node.Add<CanvasRenderer>(); }

// Empties the node's reference first, so that NoneReadInPool looks the renderer up afresh in the
// next life, then undoes culling, clipping, materials and tint.
void RGUICanvasRenderer::Release() {
  CanvasRenderer* renderer = std::exchange(node->canvasRenderer, nullptr).Get();
  if (!renderer) return;
  renderer->SetCull(false);
  renderer->DisableRectClipping();
  renderer->SetHasPopInstruction(false);
  renderer->SetPopMaterialCount(0);
  renderer->SetMaterialCount(0);
  renderer->SetColor(Color::White());
  renderer->Clear();
}

void RGUICanvasRenderer::NoneReadInPool() {
  if (!node->canvasRenderer) node->canvasRenderer = GetGameObject()->GetComponent<CanvasRenderer>();
}

Component* RGUICanvasRenderer::GetComponent() const { return GetGameObject()->GetComponent<CanvasRenderer>(); }

void CanvasItem::Describe(RecordFields& f) {
  f.Field("overrideSorting", overrideSorting);
  f.Field("sortingOrder", sortingOrder);
  f.Field("additionalShaderChannels", additionalShaderChannels);
  f.OpenEnum("renderMode", renderMode, {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});
  f.Link<uint16_t>("camera", camera);
}

void CanvasItem::ApplyTo(Canvas& canvas) const {
  // A nested canvas keeps its mode, and so does a root one whose stored value lies past
  // WorldSpace, the last named mode.
  if (canvas.IsRootCanvas() && renderMode <= RenderMode::WorldSpace) canvas.SetRenderMode(renderMode);
  canvas.SetOverrideSorting(overrideSorting);
  canvas.SetSortingOrder(sortingOrder);
  canvas.SetAdditionalShaderChannels(additionalShaderChannels);
}

void CanvasItem::ToClassic(ClassicNode& node) const {
  auto& canvas = node.Add<Canvas>();
  ApplyTo(canvas);
  node.WithLinked<Camera>(camera, [&canvas](Camera& linked) { canvas.SetWorldCamera(&linked); });
}

Canvas* RGUICanvas::GetComponent() const { return GetGameObject()->GetComponent<Canvas>(); }

void RGUICanvas::SetOverrideSorting(bool value) {
  overrideSorting_ = value;
  ApplySorting();
}

void RGUICanvas::SetSortingOrder(int value) {
  sortingOrder_ = value;
  ApplySorting();
}

// Does nothing without a canvas, but the setters have stored their values by then, so a later call
// can still apply them.
void RGUICanvas::ApplySorting() {
  if (Canvas* canvas = GetComponent()) {
    canvas->SetOverrideSorting(overrideSorting_);
    canvas->SetSortingOrder(sortingOrder_);
  }
}

void RGUICanvas::Release() {
  if (Canvas* canvas = GetComponent()) {
    canvas->SetSortingOrder(0);
    canvas->SetWorldCamera(nullptr);
    // A scaler may have changed it, and the next life may have none.
    canvas->SetScaleFactor(1);
  }
  // NoneReadInPool does not set these when it resets the canvas, so values left here would carry
  // over to a life without a record: OnUpdate would write the old sorting and OnLinkInNodeTree
  // would follow the old camera link.
  overrideSorting_ = false;
  sortingOrder_ = 0;
  cameraLinkId_ = kNoLink;
}

void RGUICanvas::NoneReadInPool() {
  node->FindEngineComponents();
  const Ref<Canvas> canvas = GetComponent();
  // Here the canvas keeps its settings and the mirror copies them. The order is copied only from a
  // canvas that overrides sorting or is a root.
  if (RGUINodeTree::donotResetEngineComponent) {
    overrideSorting_ = canvas->OverrideSorting();
    if (overrideSorting_ || canvas->IsRootCanvas()) sortingOrder_ = canvas->SortingOrder();
    return;
  }
  // Set directly, since ApplyTo changes the mode of a root canvas only. The item's defaults then
  // give no override, order 0 and no extra channels.
  canvas->SetRenderMode(RenderMode::WorldSpace);
  CanvasItem{.renderMode = RenderMode::WorldSpace}.ApplyTo(*canvas);
  canvas->SetEnabled(true);
}

void RGUICanvas::ReadInPool(int index) {
  const auto& item = Record<CanvasItem>(index);
  overrideSorting_ = item.overrideSorting;
  sortingOrder_ = item.sortingOrder;
  cameraLinkId_ = item.camera;
  const Ref<Canvas> canvas = GetComponent();
  item.ApplyTo(*canvas);
  canvas->SetEnabled(IsEnabled());
}

void RGUICanvas::OnLinkInNodeTree() {
  const Ref<Canvas> canvas = GetComponent();
  // A link that leads to no node leaves the camera as it is; the interface camera is not tried in
  // its place. Without a link, only a base view gets that camera, provided uiCamera is set.
  if (cameraLinkId_ != kNoLink) {
    if (RGUINode* linked = Linked(cameraLinkId_))
      canvas->SetWorldCamera(linked->GetGameObject()->GetComponent<Camera>());
  } else if ((node->entity->createFlag & NodeCreateFlag::BaseView) && uiCamera) {
    canvas->SetWorldCamera(uiCamera());
  }
}

void RGUICanvas::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUICanvas::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

// Waits, update after update, while the canvas is a root. Once it is nested, or missing, this
// applies the sorting one time and leaves the runner until the next enable.
void RGUICanvas::OnUpdate() {
  const Canvas* canvas = GetComponent();
  if (canvas && canvas->IsRootCanvas()) return;
  ApplySorting();
  RGUIRunners::RemoveUpdate(this);
}

void CanvasGroupItem::Describe(RecordFields& f) {
  f.Field("alpha", alpha);
  f.Field("interactable", interactable);
  f.Field("blocksRaycasts", blocksRaycasts);
  f.Field("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroupItem::ApplyTo(CanvasGroup& group) const {
  group.SetAlpha(alpha);
  group.SetInteractable(interactable);
  group.SetBlocksRaycasts(blocksRaycasts);
  group.SetIgnoreParentGroups(ignoreParentGroups);
}

void CanvasGroupItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<CanvasGroup>()); }

CanvasGroup* RGUICanvasGroup::Group() const { return GetGameObject()->GetComponent<CanvasGroup>(); }
Component* RGUICanvasGroup::GetComponent() const { return Group(); }

// Without a group both queries answer as a group with default values would: raycasts are blocked
// and parent groups are heeded.
bool RGUICanvasGroup::IsBlocksRaycasts() const {
  const CanvasGroup* group = Group();
  return !group || group->BlocksRaycasts();
}

bool RGUICanvasGroup::IsIgnoreParentGroups() const {
  const CanvasGroup* group = Group();
  return group && group->IgnoreParentGroups();
}

void RGUICanvasGroup::Apply(const CanvasGroupItem& item) {
  const Ref<CanvasGroup> group = Group();
  group->SetEnabled(IsEnabled());
  item.ApplyTo(*group);
}

void CanvasScalerItem::Describe(RecordFields& f) {
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
  f.Field("isResolutionAdapter", isResolutionAdapter);
}

void CanvasScalerItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<CanvasScaler>()); }

void RGUICanvasScaler::HandleScaleWithScreenSize() {
  const Canvas* canvas = GetCanvas();
  // One that was added without a record has no resolution to scale by until it is given one.
  if (!canvas || referenceResolution.x <= 0 || referenceResolution.y <= 0) return;
  SetScaleFactor(ScaleFactorForScreen(canvas->RenderingDisplaySize(), referenceResolution, matchWidthOrHeight));
  SetReferencePixelsPerUnit(RGUICore::pixelPixelsPerUnit);
}

// While forced, a factor of 1.5 is written as 1.51 and then 1.5, so the canvas sees a change even
// if it already held 1.5. Forcing ends once the rectangle's diagonal reaches 0.00001, whose square
// is 1e-10; a missing rectangle keeps it going. After that, a factor equal to the last one is not
// written.
void RGUICanvasScaler::SetScaleFactor(float scaleFactor) {
  Canvas* canvas = GetCanvas();
  if (!canvas) return;
  if (forceUpdateScaler_) {
    canvas->SetScaleFactor(scaleFactor + 0.01f);
    canvas->SetScaleFactor(scaleFactor);
    const RectTransform* rect = node->rectTransform.Get();
    forceUpdateScaler_ = !rect || SquaredLength(rect->Size()) < 1e-10f;
  } else if (scaleFactor != prevScaleFactor_) {
    canvas->SetScaleFactor(scaleFactor);
  }
  prevScaleFactor_ = scaleFactor;
}

void RGUICanvasScaler::SetReferencePixelsPerUnit(float value) {
  Canvas* canvas = GetCanvas();
  if (!canvas || value == prevReferencePixelsPerUnit_) return;
  canvas->SetReferencePixelsPerUnit(value);
  prevReferencePixelsPerUnit_ = value;
}

// Resets the settings and the memory of past writes, not the canvas. Forcing is switched on again
// so that the first factor of the next life is written even if it equals the last.
void RGUICanvasScaler::Release() {
  referenceResolution = {};
  matchWidthOrHeight = 0;
  prevScaleFactor_ = 0;
  forceUpdateScaler_ = true;
  prevReferencePixelsPerUnit_ = RGUICore::pixelPixelsPerUnit;
}

void RGUICanvasScaler::ReadInPool(int index) { Record<CanvasScalerItem>(index).ApplyTo(*this); }

void RGUICanvasScaler::OnEnableInNodeTree() {
  // Scales at once, so the canvas need not wait for the next render callback to get its factor.
  OnPreWillRenderCanvases();
  RGUIRunners::AddPreRenderCanvasesUpdate(this);
}

void RGUICanvasScaler::OnDisableInNodeTree() { RGUIRunners::RemovePreRenderCanvasesUpdate(this); }

void RGUICanvasScaler::OnPreWillRenderCanvases() {
  const Canvas* canvas = GetCanvas();
  if (canvas && canvas->IsRootCanvas()) HandleScaleWithScreenSize();
}

void RGUICanvas::GetInspectorInfo(InspectorRows& rows) const { rows.Object("canvas", node ? GetComponent() : nullptr); }

void RGUICanvasGroup::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("canvasGroup", node ? Cast<CanvasGroup>(GetComponent()) : nullptr);
}

void RGUICanvasScaler::GetInspectorInfo(InspectorRows& rows) const {
  rows.Vector2("referenceResolution", referenceResolution);
  rows.Float("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace Quorvel
