#include "ui/effects/ui_effect.h"

#include "foundation/time/srp_time.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "render/modules/srp_effect.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/masks/clear_mask_graphic.h"
#include "widgets/masks/mask.h"

namespace Quorvel {

void UIEffect::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("IsIgnoreTimeScale", IsIgnoreTimeScale);
  f.Field("needOffZTest", needOffZTest);
  f.Field("orderOffset", orderOffset);
  f.Field("overrideSortingOrder", overrideSortingOrder);
  f.Field("isSupportMask", isSupportMask);
}

void UIEffect::Wake() {
  if (isAwake_) return;
  isAwake_ = true;
  ResetRootCanvas();
  if (auto* effect = GetObject().GetComponent<SRPEffect>()) {
    core_.TakeEffectRenderers(*effect, GetObject().Name());
  } else {
    core_.TakeRenderersBelow(GetObject());
  }
  onCullStateChanged.Add([this](bool culled) { CullChanged(culled); }, this);
  const Canvas* canvas = GetCanvas();
  rootCamera_ = canvas ? canvas->WorldCamera() : nullptr;
}

void UIEffect::OnEnable() {
  Super::OnEnable();
  Wake();
  core_.orderOffset = orderOffset;
  core_.overrideSortingOrder = overrideSortingOrder;
  ResumeClipMaskState();
  ResetCanvasGroups();
  UpdateAlpha();
  isOffZTest_ = needOffZTest;
  if (isOffZTest_) core_.SetZTestOff();
  TryAddClearMaskGraphic();
  isMasked_ = false;
  isCliped_ = false;
  TryRemoveClearMaskGraphic();
  // The effect's first frame at a standing time must be one frame long, not the time since start-up.
  core_.PrimeTime(SRPTime::GetFrameTime());
  ResetRootCanvas();
  if (const Canvas* canvas = GetCanvas(); canvas && !rootCamera_) rootCamera_ = canvas->WorldCamera();
  // The enclosing rectangle mask hands its rectangle over at the next canvas update.
  RecalculateClipping();
}

void UIEffect::OnDisable() {
  Super::OnDisable();
  isMasked_ = false;
  isCliped_ = false;
  isOffZTest_ = false;
  TryRemoveClearMaskGraphic();
}

void UIEffect::OnParentChanged() {
  Super::OnParentChanged();
  ResumeClipMaskState();
  ResetRootCanvas();
  OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas_);
  ResetCanvasGroups();
  TryRemoveClearMaskGraphic();
  TryAddClearMaskGraphic();
  isMasked_ = false;
  isOffZTest_ = false;
  isCliped_ = false;
  TryRemoveClearMaskGraphic();
}

void UIEffect::OnDestroy() {
  LeaveGroup();
  onCullStateChanged.RemoveOwner(this);
  core_.ForgetAll();
  canvasGroupList_.clear();
}

void UIEffect::ResumeClipMaskState() {
  if (std::exchange(isCliped_, false)) core_.DisableClip();
  if (std::exchange(isMasked_, false)) core_.ResetStencil();
}

void UIEffect::ResetRootCanvas() {
  LeaveGroup();
  if (const auto* scaler = GetObject().GetComponentInParent<CanvasScaler>(true)) {
    groupCanvas_ = OverrideOrderGroupMgr::Instance().AddToGroup(this);
    rootCanvasTransform_ = &scaler->GetTransform();
  }
}

void UIEffect::LeaveGroup() {
  OverrideOrderGroupMgr::Instance().RemoveFromGroup(std::exchange(groupCanvas_, nullptr), this);
  rootCanvasTransform_ = nullptr;
}

void UIEffect::ResetCanvasGroups() {
  canvasGroupList_.clear();
  for (CanvasGroup* group : GetObject().GetComponentsInParent<CanvasGroup>(false)) canvasGroupList_.emplace_back(group);
}

void UIEffect::UpdateAlpha() {
  float alpha = 1;
  for (const Ref<CanvasGroup>& group : canvasGroupList_) {
    if (const CanvasGroup* present = group.Get()) alpha *= present->Alpha();
  }
  core_.ApplyAlpha(alpha);
}

int UIEffect::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder) {
  return core_.SetOverrideOrder(order, maxOrder);
}

Canvas* UIEffect::GetSharedOrderCanvas() {
  return IsDestroyed() ? nullptr : GetObject().GetComponentInParent<Canvas>(true);
}

void UIEffect::SetClipRect(const Rect& clipRect, bool validRect) {
  const Transform* root = rootCanvasTransform_.Get();
  if (!rootCamera_ || !root) return;
  Super::SetClipRect(clipRect, validRect);
  if (validRect && groupCanvas_) {
    isCliped_ = true;
    const Camera* camera = groupCanvas_->WorldCamera();
    if (!camera) return;
    curClipRect_ = UIEffectCore::ScreenRect(clipRect, *root, *camera);
    core_.EnableClip(curClipRect_);
    return;
  }
  core_.DisableClip();
}

void UIEffect::SetIsSupportMask(bool value) {
  if (isSupportMask == value) return;
  TryRemoveClearMaskGraphic();
  isSupportMask = value;
  // Switched off, it no longer counts among those that need its clearing graphic.
  if (!value) RemoveClearMaskIfUnused();
  TryAddClearMaskGraphic();
  SetMaterialDirty();
}

namespace {

/// Has the mask take its stencil materials afresh, now that what lies below it changed.
void RebuildMask(Mask& mask) {
  mask.SetEnabled(false);
  mask.SetEnabled(true);
}

Mask* ActiveMaskAbove(const SceneObject& object) {
  Mask* mask = object.GetComponentInParent<Mask>();
  return mask && mask->IsActiveAndEnabled() ? mask : nullptr;
}

}  // namespace

// The mask's pop is switched off for the effect's renderers (GraphicUpdateComplete), so its stencil would stay for
// all that is drawn after it; one clearing graphic, last under the mask, wipes it once the mask's children are drawn.
void UIEffect::TryAddClearMaskGraphic() {
  if (!isSupportMask) return;
  Mask* mask = ActiveMaskAbove(GetObject());
  if (!mask) return;
  auto* existing = mask->GetObject().GetComponentInChildren<ClearMaskGraphic>(true);
  if (ClearMaskGraphic* own = clearMaskGraphic_.Get(); own && own != existing) {
    DestroyImmediate(&own->GetObject());
    clearMaskGraphic_ = nullptr;
  }
  if (existing) return;
  SceneObject& object = *New<SceneObject>("ClearMask", RectTransform::kType);
  object.GetTransform().SetParent(&mask->GetTransform(), false);
  object.GetTransform().SetAsLastSibling();
  // Over the whole of the mask's rectangle, which is as far as its stencil reaches.
  object.GetRectTransform()->SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  auto* graphic = object.AddComponent<ClearMaskGraphic>();
  // It draws no colour, and must not take the taps meant for what lies under it.
  graphic->SetRaycastTarget(false);
  // Its own canvas, numbered in the window's band after the effect's renderers, which still test the stencil.
  object.AddComponent<Canvas>();
  object.AddComponent<UIOverrideOrder>();
  clearMaskGraphic_ = graphic;
  RebuildMask(*mask);
}

void UIEffect::TryRemoveClearMaskGraphic() {
  if (isSupportMask) RemoveClearMaskIfUnused();
}

void UIEffect::RemoveClearMaskIfUnused() {
  ClearMaskGraphic* own = clearMaskGraphic_.Get();
  if (!own) return;
  const Transform* parent = own->GetTransform().Parent();
  if (!parent) return;
  Mask* mask = ActiveMaskAbove(parent->GetObject());
  if (!mask) return;
  for (const UIEffect* effect : mask->GetObject().GetComponentsInChildren<UIEffect>(false)) {
    if (effect->isSupportMask) return;
  }
  DestroyImmediate(&own->GetObject());
  clearMaskGraphic_ = nullptr;
  RebuildMask(*mask);
}

void UIEffect::OnPopulateMesh(VertexWriter& /*stream*/) {}

void UIEffect::GraphicUpdateComplete() {
  if (!isSupportMask) return;
  const Material* material = GetCanvasRenderer().GetMaterial();
  if (!material) return;
  Mask* mask = GetObject().GetComponentInParent<Mask>();
  Graphic* maskGraphic = mask ? mask->GetObject().GetComponent<Graphic>() : nullptr;
  if (!maskGraphic) return;
  // The stencil the mask wrote stays after the mask's children, for the effect's renderers that draw after them.
  CanvasRenderer& maskRenderer = maskGraphic->GetCanvasRenderer();
  maskRenderer.SetPopMaterialCount(0);
  maskRenderer.SetHasPopInstruction(false);
  core_.CopyStencil(*material);
  isMasked_ = true;
}

void UIEffect::UpdateEffectInTimeScaleZero(float now, float timeScale) {
  core_.UpdateInTimeScaleZero(GetObject(), now, timeScale);
}

void UIEffect::OnUpdate() {
  // A canvas group's alpha changes without a word to those below it, so the fade is looked at each frame; the
  // renderers are written only when it changed.
  UpdateAlpha();
  if (IsIgnoreTimeScale) UpdateEffectInTimeScaleZero(SRPTime::GetFrameTime(), Time::TimeScale());
}

}  // namespace Quorvel
