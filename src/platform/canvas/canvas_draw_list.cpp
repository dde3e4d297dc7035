/*
 * Keeps the merged mesh and the draws of one sorting canvas up to date with as little work as will
 * do. Update walks the subtree and records an entry for each enabled renderer in drawing order,
 * plus one for a pop; an entry's index is its depth. An entry that differs from the last walk
 * leads to Build, which merges everything again. If only meshes were reported changed,
 * RewriteChanged tries to write them in place, and Build takes over when one does not fit.
 * Placements share the index of their entries, so a depth leads straight to a mesh's vertices.
 */
#include "platform/canvas/canvas_draw_list.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_batcher.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"

namespace Engine {
namespace {

/// The components of one object that concern drawing, found in a single pass.
struct CanvasParts {
  CanvasRenderer* renderer = nullptr;
  CanvasGroup* group = nullptr;
  Canvas* canvas = nullptr;

  explicit CanvasParts(const SceneObject& object) {
    // The first component is skipped, so an object must have at least one. If a type occurs twice,
    // the last one found wins.
    for (Component* component : object.Components().subspan(1)) {
      const Type* type = &component->GetType();
      if (type == &CanvasRenderer::kType) renderer = static_cast<CanvasRenderer*>(component);
      if (type == &CanvasGroup::kType) group = static_cast<CanvasGroup*>(component);
      if (type == &Canvas::kType) canvas = static_cast<Canvas*>(component);
    }
  }
};

/// One for all canvases: only its storage outlives a merge.
CanvasBatcher& Batcher() {
  static CanvasBatcher batcher;
  return batcher;
}

}  // namespace

Matrix4x4 ChildMatrix(const Matrix4x4& parentMatrix, const Transform& child) {
  if (child.LocalRotation() != Quaternion{} || child.LocalScale() != Vector3::One()) {
    return parentMatrix * Matrix4x4::TRS(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
  }
  // Without rotation or scale the product differs from the parent's matrix only in its
  // translation, so one column is enough. The w of 1 brings in the parent's own offset: an
  // unrotated, unscaled parent at x = 10 and a child at x = 5 give 15.
  Matrix4x4 matrix = parentMatrix;
  matrix.columns[3] = parentMatrix * ToVector4(child.LocalPosition(), 1);
  return matrix;
}

void CanvasDrawList::Update(Canvas& canvas, const Setting& setting) {
  const uint32_t version = canvas.GetTransform().SubtreeVersion();
  if (std::exchange(setting_, setting) != setting) isDirty_ = true;
  // The exchange has to stand first. Behind `isDirty_ ||` it would be skipped on a dirty list, the
  // old version would stay, and the next Update would walk again for nothing.
  if (std::exchange(seenVersion_, version) != version || isDirty_) {
    collected_ = 0;
    Collect(canvas, canvas.GetTransform(), setting_.toRoot, setting_.alpha);
    // Record cannot notice entries missing at the end: if the last three of ten are gone, the
    // seven left all match their old ones.
    if (collected_ != entries_.size()) isDirty_ = true;
    entries_.resize(collected_);
  }
  if (!isDirty_ && !changedMeshes_.empty()) isDirty_ = !RewriteChanged();
  if (std::exchange(isDirty_, false)) Build();
  // Cleared only now, as Build still reads it to choose which meshes get room to grow.
  changedMeshes_.clear();
}

void CanvasDrawList::MarkMeshChanged(const CanvasRenderer& renderer, int depth) {
  // Past a few the whole merge costs less than looking each up.
  constexpr size_t kMostRewrites = 64;
  // The 65th change since the last Update makes the list dirty. On a dirty list a change is not
  // noted, so that mesh gets no extra room either.
  if (isDirty_ || changedMeshes_.size() >= kMostRewrites) return MarkDirty();
  changedMeshes_.emplace_back(Ref(const_cast<CanvasRenderer*>(&renderer)), depth);
}

bool CanvasDrawList::RewriteChanged() {
  CanvasBatcher& batcher = Batcher();
  batcher.Begin(setting_.isFlatView);
  for (const auto& [changed, depth] : changedMeshes_) {
    // The depth was noted when the mesh was set. It holds only if the renderer still lives and the
    // entry there is still its own main draw.
    if (!changed || !Lists(*changed, depth) || entries_[depth].isPop) return false;
    const Entry& entry = entries_[depth];
    const CanvasRenderer& renderer = *changed;
    const Color tint = renderer.color_.WithAlpha(renderer.color_.a * entry.alpha);
    const Mesh* mesh = renderer.mesh_.Get();
    Material* material = renderer.material_.Get();
    CanvasBatcher::Placement unplaced;
    CanvasBatcher::Placement& placement =
        static_cast<size_t>(depth) < placements_.size() ? placements_[depth] : unplaced;
    if (renderer.cull_ || tint.a <= 0 || !mesh || !material) {
      // A mesh that now draws nothing but has vertices in the merged mesh can only be taken out by
      // merging again.
      if (placement.IsPlaced()) return false;
      continue;
    }
    const CanvasBatcher::State state{material, renderer.texture_.Get(), renderer.clipRect_};
    const auto mayCover = [this, depth](const Rect& area) { return MayCover(depth, area); };
    // Meshes before this one may already be written over. That does no harm, since false makes
    // Update call Build, which fills the merged mesh anew.
    if (!batcher.Rewrite(*mesh, entry.toRoot, tint, state, placement, mesh_, mayCover)) return false;
  }
  return true;
}

/// Merging keeps overlapping meshes of different draws in order. While a mesh overlaps the same meshes of other draws
/// as before, the draws stay right for it wherever it grows or moves.
bool CanvasDrawList::MayCover(int depth, const Rect& area) const {
  const std::span<const Batch> batches = group_.Batches();
  const auto drawOf = [&](const CanvasBatcher::Placement& placement) {
    // Gives one more than the index of the batch that holds the run, which is enough for
    // comparing. With batches starting at 0, 60 and 90, runs starting at 60 and 72 both give 2.
    // The batches must be sorted by first index.
    return std::ranges::upper_bound(batches, placement.firstIndex, {}, [](const Batch& b) { return b.indices.first; }) -
           batches.begin();
  };
  const CanvasBatcher::Placement& own = placements_[depth];
  if (own.indexCount == 0) return false;
  const auto ownDraw = drawOf(own);
  for (const CanvasBatcher::Placement& other : placements_) {
    // A lost overlap counts as much as a new one. Either is accepted only if both meshes lie in
    // the same draw.
    if (&other == &own || !other.IsPlaced() || other.area.Overlaps(area) == other.area.Overlaps(own.area)) continue;
    // An empty run cannot be told apart from the start of the next draw.
    if (other.indexCount == 0 || drawOf(other) != ownDraw) return false;
  }
  return true;
}

bool CanvasDrawList::Lists(const CanvasRenderer& renderer, int depth) const {
  return depth < DepthCount() && entries_[depth].renderer == &renderer;
}

void CanvasDrawList::Collect(Canvas& canvas, const Transform& transform, const Matrix4x4& toRoot, float alpha) {
  const CanvasParts parts(transform.GetObject());
  const Canvas* nested = parts.canvas != &canvas ? parts.canvas : nullptr;
  // The whole subtree is left out here: a disabled canvas hides it, and one that sorts by itself
  // is handled by Canvases::UpdateDrawList. Any other nested canvas merges into this list.
  if (nested && (!nested->Enabled() || nested->OverrideSorting())) return;
  // `alpha` is a copy, so the change reaches only this subtree. A group of 0.5 under 0.4 gives
  // 0.2, or 0.5 if it ignores the groups above.
  if (parts.group && parts.group->Enabled())
    alpha = parts.group->Alpha() * (parts.group->IgnoreParentGroups() ? 1 : alpha);

  CanvasRenderer* renderer = parts.renderer && parts.renderer->Enabled() ? parts.renderer : nullptr;
  if (renderer) {
    // These two let the renderer's setters find this list and its entry later.
    renderer->drawnBy_ = &canvas;
    renderer->depth_ = Record({renderer, false, alpha, toRoot});
  }
  for (const Transform* child = transform.FirstChild(); child; child = child->NextSibling()) {
    if (child->GetObject().ActiveSelf()) Collect(canvas, *child, ChildMatrix(toRoot, *child), alpha);
  }
  // Recorded after the children so that it is drawn after them. Its depth is not stored: depth_
  // stays that of the main draw.
  if (renderer && renderer->HasPopInstruction()) Record({renderer, true, alpha, toRoot});
}

/// Writes over the entries of the last walk, noting whether any differs.
int CanvasDrawList::Record(const Entry& entry) {
  if (collected_ == entries_.size()) entries_.emplace_back();
  // After the first difference the flag is set, so the remaining entries are copied without being
  // compared.
  if (isDirty_ || entries_[collected_] != entry) {
    entries_[collected_] = entry;
    isDirty_ = true;
  }
  return static_cast<int>(collected_++);
}

void CanvasDrawList::Build() {
  // A mesh that changed in place just now is likely to change again, so it gets room to grow.
  growing_.clear();
  for (const auto& [changed, depth] : changedMeshes_) {
    if (changed && Lists(*changed, depth)) growing_.push_back(depth);
  }
  // In order, one iterator can keep pace with the rising depths below. A renderer reported twice
  // appears twice, and the loop steps over both.
  std::ranges::sort(growing_);
  auto nextGrowing = growing_.begin();

  CanvasBatcher& batcher = Batcher();
  batcher.Begin(setting_.isFlatView);
  for (int key = 0; const Entry& entry : entries_) {
    // Counted before anything is skipped, so that keys stay equal to entry indices.
    const int depth = key++;
    const bool isGrowing = nextGrowing != growing_.end() && *nextGrowing == depth;
    while (nextGrowing != growing_.end() && *nextGrowing <= depth) ++nextGrowing;
    const CanvasRenderer& renderer = *entry.renderer;
    const Color tint = renderer.color_.WithAlpha(renderer.color_.a * entry.alpha);
    const Mesh* mesh = renderer.mesh_.Get();
    Material* material = entry.isPop ? renderer.popMaterial_.Get() : renderer.material_.Get();
    if (renderer.cull_ || tint.a <= 0 || !mesh || !material) continue;
    batcher.Add(*mesh, entry.toRoot, tint, {material, renderer.texture_.Get(), renderer.clipRect_}, depth,
                isGrowing && !entry.isPop);
  }
  placements_.resize(entries_.size());
  batcher.End(mesh_, group_, placements_);
  ++buildCount_;
}

}  // namespace Engine
