#include "platform/canvas/canvas_batcher.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/scene/batch_group.h"

namespace Engine {
namespace {

/// How many draws back a mesh looks for one to join.
constexpr int kLookBack = 128;
constexpr float kFlatTolerance = 1e-3f;
/// The least room a growing mesh gets past its own vertices: two quads.
constexpr size_t kLeastRoom = 8;
constexpr Color32 kNoColor{0, 0, 0, 0};
constexpr Rect kEverywhere{-1e30f, -1e30f, 2e30f, 2e30f};

const PropertyId kClipRect = "_ClipRect";

/// Most interface meshes are only moved onto the canvas, which takes one sum a coordinate. Compared as bytes, which is
/// quicker, and strict: a negative zero takes the longer way, to the same place.
bool OnlyMoves(const Matrix4x4& toCanvas) {
  static constexpr Vector4 kUnmoved[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  return std::memcmp(toCanvas.columns, kUnmoved, sizeof(kUnmoved)) == 0;
}

/// A mesh's positions on the canvas.
void PlaceOnCanvas(std::span<const Vector3> positions, const Matrix4x4& toCanvas, Vector3* out) {
  if (OnlyMoves(toCanvas)) {
    const Vector3 by = toCanvas.Position();
    for (size_t i = 0; i < positions.size(); ++i) {
      out[i] = {positions[i].x + by.x, positions[i].y + by.y, positions[i].z + by.z};
    }
  } else {
    std::ranges::transform(positions, out, [&](Vector3 p) { return toCanvas.MultiplyPointAffine(p); });
  }
}

/// Copies a mesh's texture coordinates to `out`, four numbers a vertex, from vertex `first` on. What `out` lacks
/// before that becomes zero.
void CopyUvs(const Mesh& mesh, int channel, size_t first, std::vector<float>& out) {
  const size_t count = mesh.Positions().size();
  const std::span<const float> values = mesh.UvValues(channel);
  if (values.empty()) return;
  out.resize((first + count) * 4);
  if (values.size() == count * 4) {
    std::memcpy(&out[first * 4], values.data(), values.size_bytes());
  } else {
    for (size_t i = 0; i < count; ++i) {
      const Vector4 uv = mesh.Uv(channel, static_cast<int>(i));
      std::copy_n(&uv.x, 4, &out[(first + i) * 4]);
    }
  }
}

/// The colours of a mesh as merged: its own, or white, times the tint.
void CopyColors(const Mesh& mesh, Color tint, std::span<Color32> out) {
  const std::span<const Color32> own = mesh.Colors();
  if (own.size() == out.size()) {
    // Copied as bytes: an element-wise copy costs several times as much for the few vertices of a text.
    if (!own.empty()) std::memcpy(static_cast<void*>(out.data()), own.data(), own.size_bytes());
  } else {
    std::ranges::fill(out, Color32::White());
  }
  if (tint == Color::White()) return;
  const Color32 by = ToColor32(tint);
  const auto times = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  for (Color32& c : out) c = {times(c.r, by.r), times(c.g, by.g), times(c.b, by.b), times(c.a, by.a)};
}

/// The indices of a mesh as merged: moved by `offset`, and kept inside the mesh, so one faulty mesh cannot spoil
/// others.
void CopyIndices(std::span<const uint32_t> triangles, uint32_t offset, uint32_t lastVertex, uint32_t* out) {
  std::ranges::transform(triangles, out, [=](uint32_t index) { return offset + std::min(index, lastVertex); });
}

/// Makes what a run holds past its mesh draw nothing: the vertices sit on the first one, and the triangles have all
/// three corners there. The caller gives the colours and coordinates of those vertices.
void FillRoom(std::span<Vector3> positions, size_t usedVertices, std::span<uint32_t> indices, size_t usedIndices,
              uint32_t firstVertex) {
  std::fill(positions.begin() + static_cast<ptrdiff_t>(usedVertices), positions.end(), positions.front());
  std::fill(indices.begin() + static_cast<ptrdiff_t>(usedIndices), indices.end(), firstVertex);
}

}  // namespace

void CanvasBatcher::Begin(bool isFlatView) {
  isFlatView_ = isFlatView;
  pieces_.clear();
  draws_.clear();
}

std::optional<Rect> CanvasBatcher::AreaOf(const Mesh& mesh, const Matrix4x4& toCanvas, const State& state,
                                          Bounds* onCanvas) const {
  if (mesh.Positions().empty() || mesh.Indices().empty()) return std::nullopt;
  const Bounds& own = mesh.GetBounds();
  const Bounds box =
      OnlyMoves(toCanvas) ? Bounds{own.center + toCanvas.Position(), own.extents} : own.Transformed(toCanvas);
  if (onCanvas) *onCanvas = box;
  Rect area = Rect::MinMax(box.Min().XY(), box.Max().XY());
  if (state.clipRect) {
    if (!area.Overlaps(*state.clipRect)) return std::nullopt;
    area = Intersection(area, *state.clipRect);
  }
  if (!isFlatView_ && std::abs(box.center.z) + box.extents.z > kFlatTolerance) area = kEverywhere;
  return area;
}

void CanvasBatcher::Add(const Mesh& mesh, const Matrix4x4& toCanvas, Color tint, const State& state, int key,
                        bool withRoom) {
  Bounds box;
  const std::optional<Rect> covered = AreaOf(mesh, toCanvas, state, &box);
  if (!covered) return;
  const Rect area = *covered;

  Draw& draw = DrawFor(state, area);
  const int index = static_cast<int>(pieces_.size());
  const Rect areaSoFar = draw.last == kNone ? area : Union(area, pieces_[draw.last].areaSoFar);
  pieces_.push_back({key, &mesh, &toCanvas, tint, area, areaSoFar, box, draw.last, kNone, withRoom});
  (draw.last == kNone ? draw.first : pieces_[draw.last].next) = index;
  draw.last = index;
}

CanvasBatcher::Draw& CanvasBatcher::DrawFor(const State& state, const Rect& area) {
  const auto reach = draws_.rbegin() + std::min<ptrdiff_t>(std::ssize(draws_), kLookBack);
  for (auto draw = draws_.rbegin(); draw != reach; ++draw) {
    if (draw->state == state) return *draw;
    if (Overlaps(*draw, area)) break;
  }
  return draws_.emplace_back(Draw{state});
}

bool CanvasBatcher::Overlaps(const Draw& draw, const Rect& area) const {
  for (int i = draw.last; i != kNone && pieces_[i].areaSoFar.Overlaps(area); i = pieces_[i].previous) {
    if (pieces_[i].area.Overlaps(area)) return true;
  }
  return false;
}

void CanvasBatcher::End(Mesh& target, BatchGroup& group, std::vector<Placement>& placements) {
  positions_.clear();
  colors_.clear();
  uv0s_.clear();
  uv1s_.clear();
  indices_.clear();
  group.Clear();
  std::ranges::fill(placements, Placement{});

  // The merged bounds are those of the pieces, known since they were added, which spares a walk over every vertex.
  std::optional<Bounds> bounds;
  for (const Draw& draw : draws_) {
    const auto firstIndex = static_cast<int32_t>(indices_.size());
    for (int i = draw.first; i != kNone; i = pieces_[i].next) {
      const Piece& piece = pieces_[i];
      if (piece.key >= std::ssize(placements)) placements.resize(piece.key + 1);
      Append(piece, placements[piece.key]);
      if (bounds) {
        bounds->Encapsulate(piece.box);
      } else {
        bounds = piece.box;
      }
    }

    const State& state = draw.state;
    Batch& batch = group.Add(&target, {firstIndex, static_cast<int32_t>(indices_.size()) - firstIndex}, state.material);
    if (state.texture) batch.properties.SetTexture(ShaderIds::MainTex, state.texture);
    if (const auto& clip = state.clipRect) {
      batch.properties.SetVector(kClipRect, {clip->XMin(), clip->YMin(), clip->XMax(), clip->YMax()});
    }
  }

  // The second channel is uploaded only if some mesh has one. The target hands back its old streams, which the next
  // merge fills, so that each vertex is written once.
  uv0s_.resize(positions_.size() * 4);
  if (!uv1s_.empty()) uv1s_.resize(positions_.size() * 4);
  target.ExchangeStreams(positions_, colors_, uv0s_, uv1s_, indices_, bounds.value_or(Bounds{}));
}

void CanvasBatcher::Append(const Piece& piece, Placement& placement) {
  const Mesh& mesh = *piece.mesh;
  const size_t first = positions_.size();
  const size_t count = mesh.Positions().size();
  const auto triangles = mesh.Indices().first(mesh.Indices().size() / 3 * 3);
  const size_t vertexRun = piece.withRoom ? count + std::max<size_t>(count, kLeastRoom) : count;
  const size_t indexRun =
      piece.withRoom ? triangles.size() + std::max<size_t>(triangles.size(), kLeastRoom / 2 * 3) : triangles.size();

  positions_.resize(first + vertexRun);
  const Matrix4x4 toCanvas = *piece.toCanvas;
  PlaceOnCanvas(mesh.Positions(), toCanvas, &positions_[first]);
  colors_.resize(first + count);
  CopyColors(mesh, piece.tint, std::span(colors_).subspan(first));
  CopyUvs(mesh, 0, first, uv0s_);
  CopyUvs(mesh, 1, first, uv1s_);

  const size_t firstIndex = indices_.size();
  indices_.resize(firstIndex + indexRun);
  CopyIndices(triangles, static_cast<uint32_t>(first), static_cast<uint32_t>(count - 1), &indices_[firstIndex]);
  if (vertexRun > count) {
    FillRoom(std::span(positions_).subspan(first, vertexRun), count, std::span(indices_).subspan(firstIndex, indexRun),
             triangles.size(), static_cast<uint32_t>(first));
    colors_.resize(first + vertexRun, kNoColor);
    for (std::vector<float>* uvs : {&uv0s_, &uv1s_}) {
      if (!uvs->empty()) uvs->resize((first + vertexRun) * 4);
    }
  }

  placement = {static_cast<int>(first), static_cast<int>(vertexRun), static_cast<int>(firstIndex),
               static_cast<int>(indexRun), piece.area};
}

bool CanvasBatcher::Rewrite(const Mesh& mesh, const Matrix4x4& toCanvas, Color tint, const State& state,
                            Placement& placement, Mesh& target,
                            const std::function<bool(const Rect&)>& mayCover) const {
  // Out of the canvas's plane the merged bounds would need working out again.
  if (!isFlatView_) return false;
  const std::optional<Rect> area = AreaOf(mesh, toCanvas, state);
  if (!placement.IsPlaced()) return !area;
  const auto triangles = mesh.Indices().first(mesh.Indices().size() / 3 * 3);
  const int count = mesh.VertexCount();
  const Rect& old = placement.area;
  if (!area || count > placement.vertexCount || std::ssize(triangles) > placement.indexCount) return false;
  const bool isWithin = area->XMin() >= old.XMin() && area->YMin() >= old.YMin() && area->XMax() <= old.XMax() &&
                        area->YMax() <= old.YMax();
  // A second channel that the merged mesh lacks, or the other way round, needs the whole mesh again.
  const bool hasUv1 = !mesh.UvValues(1).empty();
  const bool targetHasUv1 = !target.UvValues(1).empty();
  // Past its old area the mesh takes the box around both, so that a text that changes keeps fitting in what it has
  // already covered.
  const Rect covered = isWithin ? old : Union(old, *area);
  if (hasUv1 != targetHasUv1 || (!isWithin && !mayCover(covered))) return false;

  const int first = placement.firstVertex;
  const int run = placement.vertexCount;
  const std::span<Vector3> positions = target.EditPositions(first, run);
  const std::span<Color32> colors = target.EditColors(first, run);
  if (positions.empty() || colors.empty()) return false;
  PlaceOnCanvas(mesh.Positions(), toCanvas, positions.data());
  CopyColors(mesh, tint, colors.first(count));
  std::fill(colors.begin() + count, colors.end(), kNoColor);
  for (int channel = 0; channel < (hasUv1 ? 2 : 1); ++channel) {
    const std::span<float> uvs = target.EditUvs(channel, first, run);
    if (uvs.size() != static_cast<size_t>(run) * 4) return false;
    std::fill(uvs.begin() + static_cast<ptrdiff_t>(count) * 4, uvs.end(), 0.f);
    const std::span<const float> own = mesh.UvValues(channel);
    if (own.size() == static_cast<size_t>(count) * 4) {
      std::memcpy(uvs.data(), own.data(), own.size_bytes());
    } else {
      for (int i = 0; i < count; ++i) {
        const Vector4 uv = mesh.Uv(channel, i);
        std::copy_n(&uv.x, 4, &uvs[static_cast<size_t>(i) * 4]);
      }
    }
  }

  // Text keeps the same run of triangles for the same glyph count, so the indices seldom change.
  const auto offset = static_cast<uint32_t>(first);
  const auto lastVertex = static_cast<uint32_t>(count - 1);
  const std::span<const uint32_t> merged = target.Indices().subspan(placement.firstIndex, placement.indexCount);
  // In one pass without early exits, which costs less for the few indices of a text.
  uint32_t differs = 0;
  for (size_t i = 0; i < triangles.size(); ++i) differs |= (offset + std::min(triangles[i], lastVertex)) ^ merged[i];
  for (size_t i = triangles.size(); i < merged.size(); ++i) differs |= merged[i] ^ offset;
  const bool same = differs == 0;
  if (!same) {
    const std::span<uint32_t> indices = target.EditIndices(placement.firstIndex, placement.indexCount);
    CopyIndices(triangles, offset, lastVertex, indices.data());
    std::fill(indices.begin() + std::ssize(triangles), indices.end(), offset);
  }
  std::fill(positions.begin() + count, positions.end(), positions.front());
  if (!isWithin) {
    // The merged mesh keeps its bounds through edits, so they must take in what now reaches past them.
    Bounds bounds = target.GetBounds();
    bounds.Encapsulate(mesh.GetBounds().Transformed(toCanvas));
    target.SetBounds(bounds);
  }
  placement.area = covered;
  return true;
}

}  // namespace Engine
