#pragma once

#include <optional>
#include <vector>

#include "platform/canvas/ui_vertex.h"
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

  /// In a flat view depth does not shift things on the screen. In any other, a mesh that leaves the canvas's plane
  /// is taken to overlap everything.
  void Begin(bool isFlatView);
  /// The mesh and the matrix must last until End.
  void Add(const Mesh& mesh, const Matrix4x4& toCanvas, Color tint, const State& state);
  /// Fills `target` with all the vertices and `group` with the draws.
  void End(Mesh& target, BatchGroup& group);

 private:
  static constexpr int kNone = -1;

  struct Piece {
    const Mesh* mesh;
    const Matrix4x4* toCanvas;
    Color tint;
    Rect area;
    /// The box around this piece and all before it in its draw, which lets a search for overlaps end early.
    Rect areaSoFar;
    int previous = kNone;
    int next = kNone;
  };

  struct Draw {
    State state;
    int first = kNone;
    int last = kNone;
  };

  Draw& DrawFor(const State& state, const Rect& area);
  bool Overlaps(const Draw& draw, const Rect& area) const;
  void Append(const Piece& piece);

  bool isFlatView_ = true;
  std::vector<Piece> pieces_;
  std::vector<Draw> draws_;

  std::vector<Vector3> positions_;
  std::vector<Color32> colors_;
  std::vector<Vector4> uv0s_;
  std::vector<Vector4> uv1s_;
  std::vector<uint32_t> indices_;
};

}  // namespace Engine
