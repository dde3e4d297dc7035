#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/canvas/ui_vertex.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/math/rect.h"

namespace Engine {

class BatchGroup;
class Material;
class Mesh;
class Texture;

/// Merges meshes into as few draws as their order allows. A mesh joins an earlier draw of the same state when it
/// overlaps nothing drawn in between, so every pixel still sees its meshes in the order added.
class CanvasBatcher {
 public:
  struct State {
    Material* material = nullptr;
    Texture* texture = nullptr;
    std::optional<Rect> clipRect;

    bool operator==(const State&) const = default;
  };

  /// Where one added mesh went in the merged mesh: its run of vertices and of indices, which may be longer than the
  /// mesh. A mesh that was left out has no vertices there.
  struct Placement {
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    /// The part of the canvas that the merging took it to cover.
    Rect area;

    bool IsPlaced() const { return vertexCount > 0; }
  };

  /// In a flat view depth does not shift things on the screen. In any other, a mesh that leaves the canvas's plane
  /// is taken to overlap everything.
  void Begin(bool isFlatView);
  /// The mesh and the matrix must last until End. `key`, from 0 up, names the mesh's placement. A mesh `withRoom`
  /// gets runs about twice its size, the rest of them drawing nothing, so that it can grow in place.
  void Add(const Mesh& mesh, const Matrix4x4& toCanvas, Color tint, const State& state, int key, bool withRoom = false);
  /// Fills `target` with all the vertices, `group` with the draws and `placements` by key.
  void End(Mesh& target, BatchGroup& group, std::vector<Placement>& placements);

  /// Writes a changed mesh over its placement in a merged mesh, when that gives what merging again would: runs that
  /// hold it, whatever they hold beyond it drawing nothing, and an area that stays within the old one or, with the old
  /// one, within what `mayCover` accepts, so no draw's order changes. The placement's area then holds both. A mesh that
  /// was left out and is still left out needs nothing. False when only merging again will do.
  bool Rewrite(const Mesh& mesh, const Matrix4x4& toCanvas, Color tint, const State& state, Placement& placement,
               Mesh& target, const std::function<bool(const Rect&)>& mayCover) const;

 private:
  static constexpr int kNone = -1;

  struct Piece {
    int key;
    const Mesh* mesh;
    const Matrix4x4* toCanvas;
    Color tint;
    Rect area;
    /// The box around this piece and all before it in its draw, which lets a search for overlaps end early.
    Rect areaSoFar;
    /// Before the clip: what the piece's vertices take of the merged mesh's bounds.
    Bounds box;
    int previous = kNone;
    int next = kNone;
    bool withRoom = false;
  };

  struct Draw {
    State state;
    int first = kNone;
    int last = kNone;
  };

  /// What a mesh covers on the canvas; nothing if it is empty or lies outside its clip rectangle.
  /// With `onCanvas`, also the box around the mesh on the canvas, before the clip.
  std::optional<Rect> AreaOf(const Mesh& mesh, const Matrix4x4& toCanvas, const State& state,
                             Bounds* onCanvas = nullptr) const;
  Draw& DrawFor(const State& state, const Rect& area);
  bool Overlaps(const Draw& draw, const Rect& area) const;
  void Append(const Piece& piece, Placement& placement);

  bool isFlatView_ = true;
  std::vector<Piece> pieces_;
  std::vector<Draw> draws_;

  std::vector<Vector3> positions_;
  std::vector<Color32> colors_;
  /// Four numbers a vertex.
  std::vector<float> uv0s_;
  std::vector<float> uv1s_;
  std::vector<uint32_t> indices_;
};

}  // namespace Engine
