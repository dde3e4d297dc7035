#pragma once

#include <vector>

#include "platform/canvas/canvas_batcher.h"
#include "platform/graphics/scene/batch_group.h"

namespace Engine {

class Canvas;
class CanvasRenderer;

/// What one sorting canvas draws. It walks its subtree only after something there has changed, and batches again only
/// if that change concerns what it draws; an effect that moves below a window does not rebuild the window.
class CanvasDrawList {
 public:
  /// Where a canvas stands under its root.
  struct Setting {
    Matrix4x4 toRoot;
    /// That of the canvas groups above it.
    float alpha = 1;
    bool isFlatView = true;

    bool operator==(const Setting&) const = default;
  };

  void Update(Canvas& canvas, const Setting& setting);
  void MarkDirty() { isDirty_ = true; }
  /// The renderer at `depth` has a new mesh in the same place: often only its vertices need writing again.
  void MarkMeshChanged(const CanvasRenderer& renderer, int depth);

  BatchGroup& Group() { return group_; }
  int DrawCount() const { return static_cast<int>(group_.Batches().size()); }
  int VertexCount() const { return mesh_.VertexCount(); }
  /// How often it has batched.
  int BuildCount() const { return buildCount_; }

  /// The renderers hold the depths from 0 up to this.
  int DepthCount() const { return static_cast<int>(entries_.size()); }
  bool Lists(const CanvasRenderer& renderer, int depth) const;

 private:
  struct Entry {
    Ref<CanvasRenderer> renderer;
    bool isPop = false;
    float alpha = 1;
    Matrix4x4 toRoot;

    bool operator==(const Entry&) const = default;
  };

  void Collect(Canvas& canvas, const Transform& transform, const Matrix4x4& toRoot, float alpha);
  int Record(const Entry& entry);
  void Build();
  /// Writes the changed meshes over their places in the merged mesh; false if the whole must be merged again.
  bool RewriteChanged();
  /// Whether the mesh placed at `depth` may cover `area` from now on without changing how the list merges.
  bool MayCover(int depth, const Rect& area) const;

  Setting setting_;
  uint32_t seenVersion_ = 0;
  bool isDirty_ = true;
  int buildCount_ = 0;
  std::vector<Entry> entries_;
  std::vector<CanvasBatcher::Placement> placements_;
  std::vector<std::pair<Ref<CanvasRenderer>, int>> changedMeshes_;
  /// The depths of those, as the next merge gives them room.
  std::vector<int> growing_;
  size_t collected_ = 0;
  Mesh mesh_;
  BatchGroup group_;
};

/// The matrix from a transform's space to that which `parentMatrix` leads to from its parent's.
Matrix4x4 ChildMatrix(const Matrix4x4& parentMatrix, const Transform& child);

}  // namespace Engine
