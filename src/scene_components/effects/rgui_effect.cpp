/*
 * Drives the renderers of a particle effect from the entity node tree through a UIEffectCore,
 * which carries out the sorting, clipping and fading. Waking hands the renderers to the core, and
 * enabling joins an override-order group and looks up the root canvas and the canvas groups above.
 * From then on OnRender passes the parent's clip rectangle to SetClipRect, while
 * OnPostWillRenderCanvases applies the combined group alpha. A change of parent repeats the
 * lookups, since they depend on the ancestors. Effects share one cached screen rectangle, so
 * neighbours under the same clip need not each convert it.
 */
#include "scene_components/effects/rgui_effect.h"

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "platform/objects/scene_object.h"
#include "scene_components/effects/rgui_srp_effect.h"
#include "ui/effects/ui_effect.h"
#include "ui/models/ui3d_model_core.h"

namespace Quorvel {
namespace {

/// The last clip rectangle converted to screen pixels, shared by every effect. The rectangle is in the space of a
/// window root, so the root, its camera and the screen's size are part of what it answers for.
struct SharedClipRect {
  Rect rect;
  const Transform* root = nullptr;
  const Camera* camera = nullptr;
  int screenWidth = 0;
  int screenHeight = 0;
  Vector4 screenRect{};

  // A cleared entry has a null root, which equals no transform, so the first question after a
  // reset is a miss. A resize from 1920x1080 to 1280x720 also misses, even with the same
  // rectangle, root and camera.
  bool Answers(const Rect& r, const Transform& t, const Camera& c) const {
    return root == &t && camera == &c && screenWidth == Screen::Width() && screenHeight == Screen::Height() &&
           rect == r;
  }
};
SharedClipRect sharedClipRect;

bool IsSame(Vector4 a, Vector4 b) { return UI3DModelCore::IsZero(a - b); }

}  // namespace

void RGUIEffectItem::Describe(RecordFields& f) {
  f.Field("isIgnoreTimeScale", isIgnoreTimeScale);
  f.Field("needOffZTest", needOffZTest);
  f.Field("orderOffset", orderOffset);
  f.Field("overrideSortingOrder", overrideSortingOrder);
  f.Field("maskable", maskable);
  f.Field("raycastTarget", raycastTarget);
}

void RGUIEffectItem::ToClassic(ClassicNode& node) const {
  auto& effect = node.Add<UIEffect>();
  effect.IsIgnoreTimeScale = isIgnoreTimeScale;
  effect.needOffZTest = needOffZTest;
  effect.orderOffset = orderOffset;
  effect.overrideSortingOrder = overrideSortingOrder;
  // One record flag sets both the mask support and the maskable state, so the two agree after
  // conversion.
  effect.isSupportMask = maskable;
  effect.SetMaskable(maskable);
  effect.SetRaycastTarget(raycastTarget);
}

void RGUIEffect::ForgetSharedClipRect() { sharedClipRect = {}; }

RGUICanvasScaler* RGUIEffect::GetCanvasScalerInParent() {
  return node ? Cast<RGUICanvasScaler>(node->GetComInParentNodes(ComType::CanvasScaler, true, true)) : nullptr;
}

Canvas* RGUIEffect::GetCanvasInParent() const {
  const auto* canvas = node ? Cast<RGUICanvas>(node->GetComInParentNodes(ComType::Canvas, true, true)) : nullptr;
  return canvas ? Cast<Canvas>(canvas->GetComponent()) : nullptr;
}

int RGUIEffect::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder) {
  return core_.SetOverrideOrder(order, maxOrder);
}

// The constructor runs this too, so a new effect and a released one start from the same values.
void RGUIEffect::Release() {
  RGUIGraphic::Release();
  isIgnoreTimeScale = false;
  needOffZTest = false;
  core_.ForgetAll();
  core_.orderOffset = 0;
  core_.overrideSortingOrder = 0;
  core_.canvasGroupAlpha = 1;
  canvasGroupList_.clear();
  rootCanvasTransform_ = nullptr;
  groupCanvas_ = nullptr;
  materialClipRect_ = {};
  isOffZTest_ = false;
  isCliped_ = false;
}

void RGUIEffect::ReadInPool(int index) {
  const auto& item = Record<RGUIEffectItem>(index);
  isIgnoreTimeScale = item.isIgnoreTimeScale;
  needOffZTest = item.needOffZTest;
  core_.orderOffset = item.orderOffset;
  core_.overrideSortingOrder = item.overrideSortingOrder;
  maskable = item.maskable;
  SetRaycastTarget(item.raycastTarget);
}

void RGUIEffect::OnAwakeInNodeTree() {
  RGUIGraphic::OnAwakeInNodeTree();
  ResetRootCanvas();
  TakeRenderers();
}

void RGUIEffect::TakeRenderers() {
  SceneObject* object = GetGameObject();
  if (!object) return;
  // An RGUISRPEffect on the same node supplies the renderers; they are gathered from the scene
  // object only when there is none.
  if (auto* effect = node->GetCom<RGUISRPEffect>(ComType::SRPEffect)) {
    core_.TakeEffectRenderers(*effect, object->Name());
    return;
  }
  core_.TakeRenderersBelow(*object);
}

void RGUIEffect::ResetRootCanvas() {
  // Leaving first drops the group membership and both references, so an effect with no scaler
  // above it ends up in no group, and SetClipRect then returns early for want of a root.
  LeaveGroup();
  RGUICanvasScaler* scaler = GetCanvasScalerInParent();
  if (!scaler) return;
  RGUIOverrideOrderGroupMgr::Instance().AddToGroup(this);
  groupCanvas_ = scaler->GetCanvas();
  rootCanvasTransform_ = scaler->node ? scaler->node->transform : nullptr;
}

void RGUIEffect::LeaveGroup() {
  RGUIOverrideOrderGroupMgr::Instance().RemoveFromGroup(this);
  groupCanvas_ = nullptr;
  rootCanvasTransform_ = nullptr;
}

void RGUIEffect::ResetCanvasGroupList() {
  canvasGroupList_.clear();
  scratch_.clear();
  node->GetComsInParentNodes(ComType::CanvasGroup, scratch_, true, true);
  for (RGUICom* com : scratch_) {
    if (auto* group = Cast<CanvasGroup>(com->GetComponent())) canvasGroupList_.emplace_back(group);
  }
}

void RGUIEffect::ResumeClipMaskState() {
  // The exchange makes a repeated call do nothing: the core is told to drop the clip only if one
  // was in force.
  if (!std::exchange(isCliped_, false)) return;
  materialClipRect_ = {};
  core_.DisableClip();
}

void RGUIEffect::OnEnableInNodeTree() {
  RGUIGraphic::OnEnableInNodeTree();
  ResumeClipMaskState();
  ResetCanvasGroupList();
  isOffZTest_ = needOffZTest;
  if (isOffZTest_) core_.SetZTestOff();
  isCliped_ = false;
  materialClipRect_ = {};
  ResetRootCanvas();
  RGUIRunners::AddPostRenderCanvasesUpdate(this);
}

void RGUIEffect::OnDisableInNodeTree() {
  RGUIGraphic::OnDisableInNodeTree();
  LeaveGroup();
  isCliped_ = false;
  // The remembered rectangle is zeroed along with the clip. If it were kept, the same rectangle
  // coming back after the next enable would compare as unchanged in SetClipRect, and EnableClip
  // would be skipped.
  materialClipRect_ = {};
  core_.DisableClip();
  isOffZTest_ = false;
  RGUIRunners::RemovePostRenderCanvasesUpdate(this);
}

void RGUIEffect::OnDestroyInNodeTree() {
  RGUIGraphic::OnDestroyInNodeTree();
  LeaveGroup();
  core_.ForgetAll();
  canvasGroupList_.clear();
}

// The alphas of nested groups multiply: 0.5 above 0.4 gives 0.2. A group that is gone or whose own
// object is inactive counts as 1, and so does an empty list.
void RGUIEffect::OnPostWillRenderCanvases() {
  float alpha = 1;
  for (const Ref<CanvasGroup>& group : canvasGroupList_) {
    const CanvasGroup* present = group.Get();
    if (present && present->GetObject().ActiveSelf()) alpha *= present->Alpha();
  }
  core_.ApplyAlpha(alpha);
}

void RGUIEffect::OnRender() {
  RGUIGraphic::OnRender();
  if (!IsActiveAndEnabled()) return;
  if (node->HasFlag(RGUINodeFlag::ParentNodeChange)) {
    // This has to run before isCliped_ is cleared below, because it reads that flag to decide
    // whether the core still has a clip to drop.
    ResumeClipMaskState();
    ResetRootCanvas();
    RGUIOverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(this);
    ResetCanvasGroupList();
    isOffZTest_ = false;
    isCliped_ = false;
  }
  const RGUINode* parent = node->parent;
  if (parent) SetClipRect(parent->clipRect, parent->HasFlag(RGUINodeFlag::UseRectMas2DClipRect));
}

void RGUIEffect::SetClipRect(const Rect& rect, bool validRect) {
  const Transform* root = rootCanvasTransform_.Get();
  if (!root) return;
  if (validRect && groupCanvas_) {
    const Camera* camera = groupCanvas_->WorldCamera();
    // Without a camera the rectangle cannot be converted, so the clip stays as it was.
    if (!camera) return;
    if (!sharedClipRect.Answers(rect, *root, *camera)) {
      sharedClipRect = {
          rect, root, camera, Screen::Width(), Screen::Height(), UIEffectCore::ScreenRect(rect, *root, *camera)};
    }
    isCliped_ = true;
    // The core is called only when the screen rectangle differs from the one last applied, so a
    // clip that stays put costs one comparison per render.
    if (!IsSame(materialClipRect_, sharedClipRect.screenRect)) {
      materialClipRect_ = sharedClipRect.screenRect;
      core_.EnableClip(materialClipRect_);
    }
    return;
  }
  const bool wasCliped = std::exchange(isCliped_, false);
  if (!wasCliped) return;
  materialClipRect_ = {};
  core_.DisableClip();
}

void RGUIEffect::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object("material", GetMaterial());
  rows.Color("color", GetColor());
  rows.Toggle("raycastTarget", RaycastTarget());
  rows.Toggle("maskable", maskable);
  rows.Toggle("maskStencilable", maskStencilable);
  rows.Toggle("isIgnoreTimeScale", isIgnoreTimeScale);
  rows.Toggle("needOffZTest", needOffZTest);
  rows.Int("orderOffset", core_.orderOffset);
  rows.Int("overrideSortingOrder", core_.overrideSortingOrder);
}

}  // namespace Quorvel
