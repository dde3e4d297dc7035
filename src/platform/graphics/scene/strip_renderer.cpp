/*
 * Builds a flat ribbon mesh through the points that a derived kind supplies. UpdateAll works out
 * where the viewer is and calls Rebuild on each enabled strip, which collects the points, lays two
 * vertices across the strip at each and joins neighbouring pairs with triangles. The work vectors
 * are members, so their memory is reused from one rebuild to the next. GetMesh and MeshToWorld
 * then offer the result to the base Renderer.
 */
#include "platform/graphics/scene/strip_renderer.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/graphics/device/render_state.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/frame_step.h"
#include "platform/objects/transform.h"

namespace Engine {
namespace {

std::vector<StripRenderer*> enabled;

FrameStep stepping(Phase::PostLateUpdate, StripRenderer::UpdateAll);

void JoinFrame() { stepping.Join(); }

// MeshToWorld returns a reference, so the identity must outlive the call.
const Matrix4x4 kIdentity = Matrix4x4::Identity();

}  // namespace

StripRenderer::StripRenderer() {
  shadowCastingMode = ShadowCastingMode::Off;
  receiveShadows = false;
  lightProbeUsage = LightProbeUsage::Off;
}

// Too few points leave the indices empty, and then there is nothing to draw even though the mesh
// object remains.
Mesh* StripRenderer::GetMesh() { return mesh_ && !indices_.empty() ? mesh_.Get() : nullptr; }

const Matrix4x4& StripRenderer::MeshToWorld() const {
  return PointsInWorld() ? kIdentity : GetTransform().LocalToWorld();
}

void StripRenderer::UpdateAll() {
  const Camera* camera = Camera::Main();
  // Without a main camera the strips face along the negative z axis.
  Viewer viewer{.direction = Vector3::Back(), .isDirection = true};
  if (camera) {
    const Transform& eye = camera->GetTransform();
    // An orthographic camera sees each point along the same direction, so its direction is used in
    // place of its position.
    viewer = {eye.Position(), -eye.Forward(), camera->orthographic};
  }
  // A trail may destroy its object when it runs out of points, which takes it off the list.
  for (size_t i = enabled.size(); i-- > 0;) {
    // Going backwards, a strip that leaves the list is replaced by the last one, which has had its
    // turn, so none is skipped. The check covers a call that removes several and leaves i past the
    // end.
    if (i < enabled.size()) Guarded([&] { enabled[i]->Rebuild(viewer); });
  }
}

void StripRenderer::Rebuild(const Viewer& viewer) {
  CollectPoints(points_);
  positions_.clear();
  normals_.clear();
  colors_.clear();
  uvs_.clear();
  indices_.clear();
  const size_t count = points_.size();
  if (count < 2) {
    if (mesh_) mesh_->Clear();
    return;
  }
  // Two points cannot enclose anything, so a loop needs at least three.
  const bool loop = IsLoop() && count > 2;
  const Matrix4x4& toWorld = MeshToWorld();
  const Matrix4x4 toMesh = Inverse(toWorld);
  // The points may be in the transform's space, so the viewer is brought there before the two are
  // compared.
  const Vector3 viewerInMesh = toMesh.MultiplyPoint(viewer.position);
  const Vector3 towardViewer = toMesh.MultiplyVector(viewer.direction);
  // In the transform's own space its z axis is simply forward; world points need the turned one.
  const Vector3 zAxis = PointsInWorld() ? GetTransform().Forward() : Vector3::Forward();
  const bool hasCurve = !widthCurve.keys.empty();
  const bool hasGradient = !colorGradient.colorKeys.empty() || !colorGradient.alphaKeys.empty();

  float length = 0;
  for (size_t i = 1; i < count; ++i) length += Distance(points_[i - 1].position, points_[i].position);
  // A loop repeats its first point as a closing row: 4 points give 5 rows, and the modulo below
  // maps row 4 to point 0.
  const size_t rows = loop ? count + 1 : count;
  float travelled = 0;
  for (size_t row = 0; row < rows; ++row) {
    const size_t i = row % count;
    const Vector3 here = points_[i].position;
    const Vector3 before = row > 0 ? points_[row - 1].position : (loop ? points_[count - 1].position : here);
    const Vector3 after =
        row + 1 < count ? points_[row + 1].position : (loop ? points_[(row + 1) % count].position : here);
    if (row > 0) travelled += Distance(points_[(row - 1) % count].position, here);
    // Averages the directions of the two segments that meet here, so that the strip turns evenly
    // at a corner. At an open end one difference is zero and the other segment decides.
    const Vector3 tangent = Normalized(Normalized(after - here) + Normalized(here - before));
    const Vector3 facing = alignment == LineAlignment::TransformZ ? zAxis
                           : viewer.isDirection                   ? towardViewer
                                                                  : viewerInMesh - here;
    Vector3 side = Normalized(Cross(tangent, facing));
    // Where the strip runs straight toward the viewer the cross product vanishes, and any
    // perpendicular keeps its width from collapsing.
    if (side == Vector3{}) side = AnyPerpendicular(tangent);
    const float along = points_[i].along;
    // A curve with keys replaces the derived kind's own width, and the multiplier applies to both.
    const float width = (hasCurve ? widthCurve.Evaluate(along) : OwnWidth(along)) * widthMultiplier;
    const Color color = hasGradient ? colorGradient.Evaluate(along) : OwnColor(along);

    float u = 0;
    switch (textureMode) {
      case LineTextureMode::Stretch: u = length > 0 ? travelled / length : 0; break;
      case LineTextureMode::Tile: u = travelled; break;
      // There are at least two rows here, so the divisor is never 0. Five rows give 0, 0.25, 0.5,
      // 0.75 and 1.
      case LineTextureMode::DistributePerSegment: u = static_cast<float>(row) / static_cast<float>(rows - 1); break;
      case LineTextureMode::RepeatPerSegment: u = static_cast<float>(row); break;
    }
    const Vector3 normal = Normalized(Cross(side, tangent));
    // Puts one vertex half the width to each side: a width of 2 gives offsets of -1 and 1, with v
    // at 0 and 1.
    for (const float sign : {-0.5f, 0.5f}) {
      positions_.push_back(here + side * (width * sign));
      normals_.push_back(normal);
      colors_.push_back(ToColor32(color));
      uvs_.push_back({u, sign < 0 ? 0.f : 1.f});
    }
    if (row == 0) continue;
    // Row 1 gives a = 0 and the triangles 0, 1, 3 and 3, 2, 0, between its own pair and the one
    // before. Row 0 has no earlier pair, hence the skip above.
    const auto a = static_cast<uint32_t>(row * 2 - 2);
    for (const uint32_t index : {a, a + 1, a + 3, a + 3, a + 2, a}) indices_.push_back(index);
  }
  if (!mesh_) mesh_ = New<Mesh>();
  // The number of vertices may differ from the last rebuild, so the old data goes before the new
  // arrays are set.
  mesh_->Clear();
  mesh_->SetPositions(positions_);
  if (generateLightingData) mesh_->SetNormals(normals_);
  mesh_->SetColors(colors_);
  mesh_->SetUvs(0, uvs_);
  mesh_->SetIndices(indices_);
}

void StripRenderer::OnEnable() {
  Renderer::OnEnable();
  JoinFrame();
  // This index is separate from the one that Renderer keeps, since its list also holds renderers
  // that are not strips.
  enabledIndex_ = enabled.size();
  enabled.push_back(this);
}

void StripRenderer::OnDisable() {
  // Swaps in the last strip and corrects its index. UpdateAll's backward walk relies on this way
  // of removing.
  enabled[enabledIndex_] = enabled.back();
  enabled[enabledIndex_]->enabledIndex_ = enabledIndex_;
  enabled.pop_back();
  Renderer::OnDisable();
}

void StripRenderer::OnDestroy() {
  // The mesh was made by Rebuild and belongs to this strip, so it is destroyed here; the base then
  // destroys its material copy.
  DestroyImmediate(mesh_);
  Renderer::OnDestroy();
}

void StripRenderer::Describe(Fields& f) {
  Renderer::Describe(f);
  f.Enum("alignment", alignment, {"View", "TransformZ"});
  f.Enum("textureMode", textureMode, {"Stretch", "Tile", "DistributePerSegment", "RepeatPerSegment"});
  f.Field("numCornerVertices", numCornerVertices);
  f.Field("numCapVertices", numCapVertices);
  f.Field("widthMultiplier", widthMultiplier);
  f.Field("widthCurve", widthCurve);
  f.Field("colorGradient", colorGradient);
  f.Field("shadowBias", shadowBias);
  f.Field("generateLightingData", generateLightingData);
}

}  // namespace Engine
