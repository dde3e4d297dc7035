#include "platform/canvas/canvas_batcher.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/scene/batch_group.h"

namespace Engine {
namespace {

/// How many draws back a mesh looks for one to join.
constexpr int kLookBack = 128;
constexpr float kFlatTolerance = 1e-3f;
constexpr Rect kEverywhere{-1e30f, -1e30f, 2e30f, 2e30f};

const PropertyId kClipRect = "_ClipRect";

/// Copies a mesh's texture coordinates to `out`, from `first` on. What `out` lacks before that becomes zero.
void CopyUvs(const Mesh& mesh, int channel, size_t first, std::vector<Vector4>& out) {
  const size_t count = mesh.Positions().size();
  const std::span<const float> values = mesh.UvValues(channel);
  if (values.empty()) return;
  out.resize(first + count);
  if (values.size_bytes() == count * sizeof(Vector4)) {
    std::memcpy(static_cast<void*>(&out[first]), values.data(), values.size_bytes());
  } else {
    for (size_t i = 0; i < count; ++i) out[first + i] = mesh.Uv(channel, static_cast<int>(i));
  }
}

void Tint(std::span<Color32> colors, Color tint) {
  const Color32 by = ToColor32(tint);
  const auto times = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  for (Color32& c : colors) c = {times(c.r, by.r), times(c.g, by.g), times(c.b, by.b), times(c.a, by.a)};
}

}  // namespace

void CanvasBatcher::Begin(bool isFlatView) {
  isFlatView_ = isFlatView;
  pieces_.clear();
  draws_.clear();
}

void CanvasBatcher::Add(const Mesh& mesh, const Matrix4x4& toCanvas, Color tint, const State& state) {
  if (mesh.Positions().empty() || mesh.Indices().empty()) return;
  const Bounds box = mesh.GetBounds().Transformed(toCanvas);
  Rect area = Rect::MinMax(box.Min().XY(), box.Max().XY());
  if (state.clipRect) {
    if (!area.Overlaps(*state.clipRect)) return;
    area = Intersection(area, *state.clipRect);
  }
  if (!isFlatView_ && std::abs(box.center.z) + box.extents.z > kFlatTolerance) area = kEverywhere;

  Draw& draw = DrawFor(state, area);
  const int index = static_cast<int>(pieces_.size());
  const Rect areaSoFar = draw.last == kNone ? area : Union(area, pieces_[draw.last].areaSoFar);
  pieces_.push_back({&mesh, &toCanvas, tint, area, areaSoFar, draw.last});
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

void CanvasBatcher::End(Mesh& target, BatchGroup& group) {
  positions_.clear();
  colors_.clear();
  uv0s_.clear();
  uv1s_.clear();
  indices_.clear();
  group.Clear();

  for (const Draw& draw : draws_) {
    const auto firstIndex = static_cast<int32_t>(indices_.size());
    for (int i = draw.first; i != kNone; i = pieces_[i].next) Append(pieces_[i]);

    const State& state = draw.state;
    Batch& batch = group.Add(&target, {firstIndex, static_cast<int32_t>(indices_.size()) - firstIndex}, state.material);
    if (state.texture) batch.properties.SetTexture(ShaderIds::MainTex, state.texture);
    if (const auto& clip = state.clipRect) {
      batch.properties.SetVector(kClipRect, {clip->XMin(), clip->YMin(), clip->XMax(), clip->YMax()});
    }
  }

  // The second channel is uploaded only if some mesh has one.
  uv0s_.resize(positions_.size());
  if (!uv1s_.empty()) uv1s_.resize(positions_.size());
  target.SetPositions(positions_);
  target.SetColors(colors_);
  target.SetUvs(0, uv0s_);
  target.SetUvs(1, uv1s_);
  target.SetIndices(indices_);
}

void CanvasBatcher::Append(const Piece& piece) {
  const Mesh& mesh = *piece.mesh;
  const size_t first = positions_.size();
  const size_t count = mesh.Positions().size();

  positions_.resize(first + count);
  const Matrix4x4 toCanvas = *piece.toCanvas;
  std::ranges::transform(mesh.Positions(), &positions_[first],
                         [&](Vector3 p) { return toCanvas.MultiplyPointAffine(p); });

  if (mesh.Colors().size() == count) colors_.insert(colors_.end(), mesh.Colors().begin(), mesh.Colors().end());
  colors_.resize(first + count, Color32::White());
  if (piece.tint != Color::White()) Tint(std::span(colors_).subspan(first), piece.tint);

  CopyUvs(mesh, 0, first, uv0s_);
  CopyUvs(mesh, 1, first, uv1s_);

  // One faulty mesh must not spoil the others, so stray indices are kept inside it.
  const auto triangles = mesh.Indices().first(mesh.Indices().size() / 3 * 3);
  const size_t firstIndex = indices_.size();
  indices_.resize(firstIndex + triangles.size());
  const auto offset = static_cast<uint32_t>(first);
  const auto lastVertex = static_cast<uint32_t>(count - 1);
  std::ranges::transform(triangles, indices_.begin() + firstIndex,
                         [=](uint32_t index) { return offset + std::min(index, lastVertex); });
}

}  // namespace Engine
