/*
 * Limits what shows below a node, to a graphic's shape through the stencil or to a rectangle. A
 * rectangle mask lists itself and the masks above it, narrows their rectangles to one and hands
 * that down the nodes below. This can run from OnRender and from the canvas callback, so transform
 * versions are noted and the rectangle is worked out again when one differs. Graphics that wait
 * for the clip are told last, once the new rectangle is in place.
 */
#include "ui/graphics/rgui_masks.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform_utility.h"
#include "ui/graphics/rgui_graphic.h"
#include "widgets/masks/mask.h"
#include "widgets/masks/rect_mask_2d.h"

namespace Quorvel {
namespace {

/// What lies below a nested mask gets the two rectangles' common area, until that mask works out its own.
Rect NarrowedByMaskOn(const RGUINode& node, const Rect& rect) {
  const auto* mask = node.GetCom<RGUIRectMask2D>(ComType::RectMask2D);
  if (!mask) return rect;
  // A rectangle from 0 to 100 and a nested one from 50 to 150 leave 50 to 100. With nothing in
  // common the outer one goes down unchanged.
  const Rect common = Intersection(rect, mask->GetClipRect());
  return common.width > 0 && common.height > 0 ? common : rect;
}

void SetNodeClipRect(const RGUINode& parent, bool valid, const Rect& rect) {
  for (RGUINode* child = parent.firstChild; child; child = child->nextBrother) {
    if (child->IsInValid()) continue;
    // A nested mask's own graphic is not narrowed: nothing would widen it again when that mask moves.
    child->SetClipRect(true, valid, rect);
    if (child->firstChild) SetNodeClipRect(*child, valid, NarrowedByMaskOn(*child, rect));
  }
}

Rect RectInCanvas(const RGUINode& node, const Canvas* canvas) {
  return node.rectTransform ? CornerToCornerRect(*node.rectTransform, canvas ? &canvas->GetTransform() : nullptr)
                            : Rect{};
}

}  // namespace

void MaskItem::ToClassic(ClassicNode& node) const { node.Add<Mask>().SetShowMaskGraphic(showMaskGraphic); }

Material* RGUIMask::UpdateMask(Material* material, int stencilDepth) {
  return SetUpStencilMask(*node->canvasRenderer, unmaskMaterial_, material, stencilDepth, showMaskGraphic);
}

void RGUIMask::Release() {
  unmaskMaterial_.Reset();
  showMaskGraphic = false;
}

void RectMask2DItem::ToClassic(ClassicNode& node) const { node.Add<RectMask2D>().SetPadding(padding); }

void RGUIRectMask2D::OnEnableInNodeTree() { RGUIRunners::AddPostRenderCanvasesUpdate(this); }

void RGUIRectMask2D::OnDisableInNodeTree() {
  RGUIRunners::RemovePostRenderCanvasesUpdate(this);
  // No clip pass will come to tell the waiting graphics, so they are let go here.
  StopWaiting();
}

void RGUIRectMask2D::OnRender() {
  // Both changes are noted before the check for being enabled, so a mask that is off now still
  // rebuilds its list and looks up its canvas when it next clips.
  if (node->HasFlag(RGUINodeFlag::ParentTransformPathChange)) needRecalcClipRects_ = true;
  if (node->HasFlag(RGUINodeFlag::CanvasNodeChange)) cacheCanvas_ = nullptr;
  if (IsActiveAndEnabled()) PerformClipping();
}

void RGUIRectMask2D::PerformClipping() {
  if (std::exchange(needRecalcClipRects_, false)) FindClippers();
  const std::optional<Rect> area = FindClipRect();
  const bool valid = area.has_value();
  const Rect rect = area.value_or(Rect{});
  // A mask further up writes its rectangle into this node and those below it. Comparing what the
  // node holds finds that, and this mask's own rectangle is handed down again although it has not
  // changed.
  const bool isNodeCurrent = node->HasFlag(RGUINodeFlag::UseRectMas2DClipRect) && node->clipRect == rect;
  if (valid != validRect_ || rect != clipRect_ || !isNodeCurrent) {
    validRect_ = valid;
    clipRect_ = rect;
    node->KeepClipRect(true, valid, rect);
    SetNodeClipRect(*node, valid, rect);
  }
  if (std::exchange(sourcesMoved_, false)) ShowWaiting();
}

const Matrix4x4& RGUIRectMask2D::ToRootCanvas(Canvas& root) {
  const uint32_t version = root.GetTransform().WorldVersion();
  // The version alone would not do, as two canvases can stand at the same number.
  if (rootCanvas_ != &root || rootCanvasVersion_ != version) {
    rootCanvas_ = &root;
    rootCanvasVersion_ = version;
    toRootCanvas_ = root.GetTransform().WorldToLocal();
  }
  return toRootCanvas_;
}

const RGUIRectMask2D::UprightMap* RGUIRectMask2D::OwnToRootCanvas(Canvas& root) {
  const Transform* own = node->transform.Get();
  if (!own) return nullptr;
  const uint32_t version = own->WorldVersion();
  const uint32_t rootVersion = root.GetTransform().WorldVersion();
  if (ownSpace_ != own || ownVersion_ != version || ownRoot_ != &root || ownRootVersion_ != rootVersion) {
    ownSpace_ = const_cast<Transform*>(own);
    ownVersion_ = version;
    ownRoot_ = &root;
    ownRootVersion_ = rootVersion;
    const Matrix4x4 map = ToRootCanvas(root) * own->LocalToWorld();
    const Vector4* c = map.columns;
    // Neither x nor y of the result may take in another axis. The map is then a scale and an
    // offset: with scale (2, 2) and offset (10, -5) the point (3, 4) lands at (16, 3). A map that
    // fails is remembered as empty, so it is not tried again until something moves.
    const bool isUpright = c[0].y == 0 && c[1].x == 0 && c[2].x == 0 && c[2].y == 0;
    ownToRoot_ = isUpright ? std::optional(UprightMap{{c[0].x, c[1].y}, c[3].XY()}) : std::nullopt;
  }
  return ownToRoot_ ? &*ownToRoot_ : nullptr;
}

void RGUIRectMask2D::ShowWaiting() {
  // Taken out first: a graphic that the clip still hides waits again, in the other list.
  std::swap(waiting_, walking_);
  for (const Ref<RGUIGraphic>& graphic : walking_) {
    if (graphic) graphic->ShowIfClipAllows(*this);
  }
  walking_.clear();
}

void RGUIRectMask2D::StopWaiting() {
  std::swap(waiting_, walking_);
  for (const Ref<RGUIGraphic>& graphic : walking_) {
    if (graphic) graphic->StopWaitingForClip();
  }
  walking_.clear();
}

void RGUIRectMask2D::FindClippers() {
  clippers_.clear();
  for (const RGUINode* at = node; at; at = at->parent) {
    // Masks on inactive nodes are left out, but the walk goes on above them. Whether a listed mask
    // is enabled is asked in each pass, so switching its component off and on needs no new list.
    auto* mask = at->IsActive() ? at->GetCom<RGUIRectMask2D>(ComType::RectMask2D) : nullptr;
    if (mask) clippers_.push_back(mask);
  }
}

std::optional<Rect> RGUIRectMask2D::FindClipRect() {
  if (!IsActiveAndEnabled()) return std::nullopt;
  // Every frame asks, and nearly every frame nothing under the rectangles has moved.
  if (HaveSourcesChanged()) {
    lastClipRect_ = WorkOutClipRect();
    sourcesMoved_ = true;
  }
  return lastClipRect_;
}

bool RGUIRectMask2D::HaveSourcesChanged() {
  // The subtree version is noted along with the rectangle's own, so movement below a mask counts
  // as a change too. The clip may come out the same, but the waiting graphics are then told.
  const auto source = [](RGUIRectMask2D* mask, bool isOn, Canvas* space, Vector4 padding) {
    const RectTransform* rect = mask ? mask->node->rectTransform.Get() : nullptr;
    return ClipSource{mask,
                      isOn,
                      space,
                      rect ? rect->WorldVersion() : 0,
                      rect ? rect->SubtreeVersion() : 0,
                      space ? space->GetTransform().WorldVersion() : 0,
                      padding};
  };
  bool isChanged = clipSources_.size() != clippers_.size() + 1;
  clipSources_.resize(clippers_.size() + 1);
  const auto note = [&](size_t at, const ClipSource& now) {
    if (clipSources_[at] == now) return;
    clipSources_[at] = now;
    isChanged = true;
  };
  note(0, source(this, true, node->canvas ? &node->canvas->RootCanvas() : nullptr, {}));
  // Each slot is brought up to date even after a difference is found, otherwise the next pass
  // would report the same change again.
  for (size_t i = 0; i < clippers_.size(); ++i) {
    RGUIRectMask2D* clipper = clippers_[i].Get();
    const bool isOn = clipper && clipper->IsActiveAndEnabled();
    // A mask that is off is noted without versions, so its movement changes nothing until it is on
    // again.
    note(i + 1, isOn ? source(clipper, true, clipper->GetCanvas(), clipper->padding_) : ClipSource{clippers_[i]});
  }
  return isChanged;
}

std::optional<Rect> RGUIRectMask2D::WorkOutClipRect() {
  ClipRegion region;
  for (const Ref<RGUIRectMask2D> clipper : clippers_) {
    if (!clipper || !clipper->IsActiveAndEnabled()) continue;
    const Canvas* canvas = clipper->GetCanvas();
    region.Narrow(canvas ? RectInCanvas(*clipper->node, canvas) : Rect{}, clipper->padding_);
  }
  const std::optional<Rect> area = region.Area();
  const Rect own = RectInCanvas(*node, node->canvas ? &node->canvas->RootCanvas() : nullptr);
  // An area that misses this mask's own rectangle is dropped: with the mask at 0 to 100 and the
  // area at 200 to 300 the result is empty, and PerformClipping passes it on as not valid.
  return area && area->Overlaps(own.Ordered()) ? area : std::nullopt;
}

/// The topmost canvas of the unbroken chain of enabled canvas nodes.
Canvas* RGUIRectMask2D::GetCanvas() {
  if (cacheCanvas_) return cacheCanvas_.Get();
  for (const RGUINode* at = node->canvasNode; at;) {
    // The nearest canvas is taken whatever its state; one further up replaces it only if its node
    // is enabled. The cache lasts until OnRender sees a change of canvas node, or until Release.
    cacheCanvas_ = at->canvas;
    at = at->parent ? at->parent->canvasNode : nullptr;
    if (at && at->activeState != ActiveState::Enable) break;
  }
  return cacheCanvas_.Get();
}

bool RGUIRectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  return RectTransformUtility::RectangleContainsScreenPoint(*node->rectTransform, screenPoint, eventCamera, padding_);
}

void RGUIRectMask2D::Release() {
  StopWaiting();
  // With these pointers gone the cached matrices cannot match, so their versions may stay. The
  // emptied source list differs in size from what the next pass needs, which makes that pass work
  // the rectangle out.
  rootCanvas_ = nullptr;
  ownSpace_ = nullptr;
  ownRoot_ = nullptr;
  ownToRoot_.reset();
  padding_ = {};
  clippers_.clear();
  clipSources_.clear();
  lastClipRect_.reset();
  needRecalcClipRects_ = true;
  validRect_ = false;
  clipRect_ = RGUINode::kNoClip;
  cacheCanvas_ = nullptr;
}

void RGUIMask::GetInspectorInfo(InspectorRows& rows) const { rows.Toggle("showMaskGraphic", showMaskGraphic); }

}  // namespace Quorvel
