/*
 * Finds the graphics of one canvas that lie under a pointer and reports their renderers, greatest
 * depth first. Graphics enter and leave an unordered list between casts, each keeping its own
 * index there. A cast turns the pointer into a viewport point and a ray, runs the listed nodes
 * through tests that grow dearer, then sorts what is left and lets the canvas ray append the
 * results.
 */
#include "ui/graphics/rgui_graphic_raycaster.h"

#include <algorithm>

#include "entity/components/canvas_components.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "foundation/containers/object_pool.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "ui/graphics/rgui_graphic.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"

namespace Quorvel {
namespace {

constexpr Vector2 kReferenceSize{720, 1280};

/// Tells whether rectangles lie under one screen point.
class PointTest {
 public:
  PointTest(Vector2 screenPoint, const Camera* camera) : screenPoint_(screenPoint), camera_(camera) {
    const Ray ray = RectTransformUtility::ScreenPointToRay(camera, screenPoint);
    // A ray with no x or y part keeps the x and y of its origin at every depth, so that one point
    // serves for all upright rectangles. Any other ray leaves worldPoint_ unset, and IsInside then
    // takes the general test.
    if (ray.direction.x == 0 && ray.direction.y == 0) worldPoint_ = ray.origin.XY();
  }

  bool IsInside(const RectTransform& rect) const {
    const Matrix4x4& toWorld = rect.LocalToWorld();
    // The first two columns are the rectangle's own axes in world space. A negative scale still
    // counts as upright, and IsBetween sorts the edges for it: -50 and 50 times -2 become 100 and
    // -100.
    const Vector4 right = toWorld.columns[0];
    const Vector4 up = toWorld.columns[1];
    const bool isUpright = right.y == 0 && right.z == 0 && up.x == 0 && up.z == 0;
    if (!worldPoint_ || !isUpright) {
      return RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint_, camera_);
    }
    const Rect local = rect.GetRect();
    const Vector2 offset = *worldPoint_ - toWorld.Position().XY();
    return IsBetween(offset.x, local.XMin() * right.x, local.XMax() * right.x) &&
           IsBetween(offset.y, local.YMin() * up.y, local.YMax() * up.y);
  }

 private:
  static bool IsBetween(float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); }

  Vector2 screenPoint_;
  const Camera* camera_;
  /// Set where the ray runs straight along z, and so meets every upright rectangle at the same x and y.
  std::optional<Vector2> worldPoint_;
};

}  // namespace

void GraphicRaycasterItem::ToClassic(ClassicNode& node) const { node.Add<GraphicRaycaster>(); }

Vector2 RGUIGraphicRaycaster::ViewPointToUIPoint(Vector2 viewportPoint) {
  const float aspect = Screen::Size().x / Screen::Size().y;
  // One side keeps its reference length and the other grows, so neither drops below 720 or 1280.
  // An aspect of 2 gives 2560 by 1280, one of 0.5 gives 720 by 1440. In the first case the
  // viewport point (1, 0.5) becomes (1280, 0).
  const Vector2 size = aspect > kReferenceSize.x / kReferenceSize.y
                           ? Vector2{kReferenceSize.y * aspect, kReferenceSize.y}
                           : Vector2{kReferenceSize.x, kReferenceSize.x / aspect};
  return {(viewportPoint.x - 0.5f) * size.x, (viewportPoint.y - 0.5f) * size.y};
}

bool RGUIGraphicRaycaster::CheckCanvasGroupClickable(const RGUINode& hitNode) {
  for (const RGUINode* at = &hitNode; at; at = at->parent) {
    const auto* group = at->IsActive() ? at->GetCom<RGUICanvasGroup>(ComType::CanvasGroup) : nullptr;
    // An inactive node's group has no say, but the climb goes on past it. A group that ignores its
    // parents is asked itself before it ends the climb.
    if (!group) continue;
    if (!group->IsBlocksRaycasts()) return false;
    if (group->IsIgnoreParentGroups()) break;
  }
  return true;
}

// The set is a vector in no order, and each graphic knows its place in it: a window's graphics join and leave in a few
// instructions whatever their order, without allocating once it has grown, and a cast reads the nodes in one run.
void RGUIGraphicRaycaster::AddRaycastNode(RGUIGraphic& graphic) {
  const auto place = static_cast<size_t>(graphic.raycastPlace_);
  // A place of -1 becomes a huge size_t and fails the size test. The second test catches an index
  // that outlived its list, since Release clears the entries without telling the graphics.
  if (place < raycastNodeSet_.size() && raycastNodeSet_[place].graphic == &graphic) return;
  graphic.raycastPlace_ = static_cast<int>(raycastNodeSet_.size());
  raycastNodeSet_.push_back({graphic.node, &graphic});
}

void RGUIGraphicRaycaster::RemoveRaycastNoede(RGUIGraphic& graphic) {
  const auto place = static_cast<size_t>(graphic.raycastPlace_);
  if (place >= raycastNodeSet_.size() || raycastNodeSet_[place].graphic != &graphic) return;
  graphic.raycastPlace_ = -1;
  // The last one takes the place.
  if (place + 1 != raycastNodeSet_.size()) {
    // With A, B and C listed, removing A moves C to place 0. C must be told, or its own removal
    // would find no match.
    raycastNodeSet_[place] = raycastNodeSet_.back();
    if (RGUIGraphic* moved = raycastNodeSet_[place].graphic.Get()) moved->raycastPlace_ = static_cast<int>(place);
  }
  raycastNodeSet_.pop_back();
}

Camera* RGUIGraphicRaycaster::EventCamera() const { return node->canvas ? node->canvas->EventCamera() : nullptr; }

int RGUIGraphicRaycaster::SortOrderPriority() const {
  const Canvas* canvas = node->canvas.Get();
  const bool isOverlay = canvas && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
  return isOverlay ? canvas->SortingOrder() : IRaycaster::SortOrderPriority();
}

void RGUIGraphicRaycaster::Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) {
  if (!node->canvas || raycastNodeSet_.empty()) return;
  const CanvasRay ray(*node->canvas, event.position);
  if (!ray.IsInViewport()) return;
  const Vector2 uiPoint = ViewPointToUIPoint(ray.ViewportPoint());
  const PointTest point(event.position, ray.EventCamera());

  const auto hits = ListPool<CanvasRenderer*>::Get();
  for (const Entry& entry : raycastNodeSet_) {
    // The cheap tests come first: few nodes get as far as the last three.
    const RGUINode* candidate = entry.node.Get();
    if (!candidate || !candidate->IsActive() || !candidate->RaycastInParentMask(uiPoint)) continue;
    CanvasRenderer* renderer = candidate->canvasRenderer.Get();
    if (!renderer || renderer->Cull() || !point.IsInside(*candidate->rectTransform)) continue;
    if (!candidate->IsOutOfRectClip() &&
        candidate->comBlock->IsRaycastLocationValid(event.position, ray.EventCamera()) &&
        CheckCanvasGroupClickable(*candidate)) {
      hits->push_back(renderer);
    }
  }
  // Renderers of equal depth come out in no fixed order, as this sort is not stable.
  std::ranges::sort(*hits, std::greater(), &CanvasRenderer::AbsoluteDepth);
  for (CanvasRenderer* renderer : *hits) ray.AppendHit(*renderer, *this, results);
}

void RGUIGraphicRaycaster::Release() {
  Raycasters::Remove(*this);
  raycastNodeSet_.clear();
}

}  // namespace Quorvel
