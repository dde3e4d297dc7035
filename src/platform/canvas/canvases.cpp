/*
 * Keeps the enabled canvases in drawing order and refreshes them in the player loop's canvas
 * phase. Update fits them to the screen, runs the render hooks and settles the font textures
 * before it touches the draw lists, so what the hooks change is still drawn from this update on.
 * The list holds plain pointers, so a canvas must be removed before it is destroyed. The pass over
 * the lists also hands out the numbers that CanvasRenderer::AbsoluteDepth adds up.
 */
#include "platform/canvas/canvases.h"

#include <algorithm>

#include "platform/assets/fields/stored_types.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_draw_list.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text_mesh.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"

namespace Engine {
namespace {

/// In drawing order, as of the last update.
std::vector<Canvas*> enabledCanvases;
// Makes an Update called from within a hook return at once instead of starting a second pass
// inside the first.
bool isUpdating = false;

int DepthOf(const Transform* transform) {
  int depth = 0;
  while ((transform = transform->Parent())) ++depth;
  return depth;
}

/// Parents come before their children, and children before their parent's later siblings.
bool IsEarlierInHierarchy(const Transform* a, const Transform* b) {
  // Lifts the deeper transform to the other's level, then both until they share a parent. If they
  // meet after the first step, one lies above the other, and a negative lead means that is `a`. A
  // transform compared with itself gives false, as sorting requires. Two roots share the null
  // parent and go by sibling index.
  const int lead = DepthOf(a) - DepthOf(b);
  for (int i = 0; i < lead; ++i) a = a->Parent();
  for (int i = 0; i < -lead; ++i) b = b->Parent();
  if (a == b) return lead < 0;
  while (a->Parent() != b->Parent()) {
    a = a->Parent();
    b = b->Parent();
  }
  return a->SiblingIndex() < b->SiblingIndex();
}

/// Built from local placements, so that moving the root or its camera does not change it by a single bit.
Matrix4x4 MatrixToRoot(const Transform& transform, const Transform& root) {
  // `root` must be the transform itself or lie above it, or the climb would run past the top.
  return &transform == &root ? Matrix4x4::Identity() : ChildMatrix(MatrixToRoot(*transform.Parent(), root), transform);
}

BatchGroup::Placement PlacementOf(const Canvas& root) {
  if (root.IsOverlay()) return BatchGroup::Placement::Overlay;
  return root.GetRenderMode() == RenderMode::WorldSpace ? BatchGroup::Placement::World
                                                        : BatchGroup::Placement::OneCamera;
}

}  // namespace

void Canvases::Install() {
  StoredTypes::Add<Canvas, CanvasGroup, CanvasRenderer, Sprite, SpriteAtlas, SpriteRenderer, TextMesh, Font>();
  // Removing first keeps a second Install from running Update twice. The list's address serves
  // only as the owner's key.
  PlayerLoop::On(Phase::Canvases).RemoveOwner(&enabledCanvases);
  PlayerLoop::On(Phase::Canvases).Add(Update, &enabledCanvases);
  Application::OnQuit().RemoveOwner(&enabledCanvases);
  Application::OnQuit().Add([] { PlayerLoop::On(Phase::Canvases).RemoveOwner(&enabledCanvases); }, &enabledCanvases);
}

void Canvases::Update() {
  if (std::exchange(isUpdating, true)) return;
  Guarded([] {
    // By index: a root that changes its size sets off hooks, which may enable or disable canvases.
    for (size_t i = 0; i < enabledCanvases.size(); ++i) enabledCanvases[i]->FitToScreen();
    Canvas::WillRenderCanvases().InvokeGuarded();
    Font::SettleTextures();
    UpdateDrawLists();
  });
  isUpdating = false;
}

void Canvases::Add(Canvas& canvas) { enabledCanvases.push_back(&canvas); }

void Canvases::Remove(Canvas& canvas) { std::erase(enabledCanvases, &canvas); }

bool Canvases::DrawsBefore(const Canvas* a, const Canvas* b) {
  if (a->sortingLayer_ != b->sortingLayer_) return a->sortingLayer_ < b->sortingLayer_;
  if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
  return IsEarlierInHierarchy(&a->GetTransform(), &b->GetTransform());
}

void Canvases::UpdateDrawLists() {
  // Groups that tie are drawn in the order shown, so after one that is out of place all are shown anew.
  bool showsAnew = !std::ranges::is_sorted(enabledCanvases, DrawsBefore);
  if (showsAnew) std::ranges::sort(enabledCanvases, DrawsBefore);

  int renderOrder = 0;
  int depth = 0;
  for (Canvas* canvas : enabledCanvases) {
    if (!UpdateDrawList(*canvas)) {
      canvas->Hide();
      continue;
    }
    BatchGroup& group = canvas->drawList_->Group();
    // From the first group not yet shown, every later one is taken down and shown again, so that
    // the order of showing follows the list.
    showsAnew = showsAnew || !group.IsShown();
    if (showsAnew) group.SetShown(false);
    group.SetShown(true);
    canvas->renderOrder_ = renderOrder++;
    // The exchange returns the old total and stores the new one: lists of 5 and 3 entries start at
    // 0 and 5, and the next at 8.
    canvas->firstDepth_ = std::exchange(depth, depth + canvas->drawList_->DepthCount());
  }
}

/// False for a canvas that draws nothing by itself.
bool Canvases::UpdateDrawList(Canvas& canvas) {
  const Canvas* root = &canvas;
  while (const Canvas* parent = root->ParentCanvas()) {
    // A nested canvas that does not override sorting is collected into the list of a canvas above
    // it, and one below a disabled canvas is not drawn. A root never enters this loop.
    if (!canvas.overrideSorting_ || !parent->Enabled()) return false;
    root = parent;
  }

  if (!canvas.drawList_) canvas.drawList_ = std::make_unique<CanvasDrawList>();
  BatchGroup& group = canvas.drawList_->Group();
  // Placement, camera and matrix come from the root, because the entries are in the root's space.
  // Layer and sorting are the canvas's own.
  group.placement = PlacementOf(*root);
  group.camera = root->worldCamera_;
  group.localToWorld = root->GetTransform().LocalToWorld();
  group.layer = canvas.GetObject().Layer();
  group.sortingLayer = canvas.sortingLayer_;
  group.sortingOrder = canvas.sortingOrder_;

  const Transform* parent = canvas.GetTransform().Parent();
  const bool isFlatView = group.placement == BatchGroup::Placement::Overlay ||
                          (group.placement == BatchGroup::Placement::OneCamera && group.camera->orthographic);
  // The alpha starts at the parent because Collect applies the group on the canvas itself.
  // Starting at the canvas would count that group twice and turn 0.5 into 0.25.
  canvas.drawList_->Update(canvas, {MatrixToRoot(canvas.GetTransform(), root->GetTransform()),
                                    parent ? CanvasGroup::EffectOn(*parent).alpha : 1, isFlatView});
  return true;
}

}  // namespace Engine
