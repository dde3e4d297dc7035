#include <cmath>
#include <numbers>

#include "platform/graphics/resources/mesh.h"
#include "tools/pack/context.h"
#include "tools/pack/meshes/mesh_importers.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRoundSegments = 24;
constexpr int kMinRoundSegments = 3;
constexpr int kMaxSegments = 512;

enum class Shape { Box, Quad, Plane, Sphere, Cylinder };

struct Primitive {
  bool IsRound() const { return shape == Shape::Sphere || shape == Shape::Cylinder; }

  void Describe(Fields& f) {
    f.Enum("shape", shape, {"Box", "Quad", "Plane", "Sphere", "Cylinder"});
    if (IsRound()) segments = kRoundSegments;
    if (IsRound() || shape == Shape::Plane) f.Field("segments", segments);
    f.Field("size", size);
    f.Field("center", center);

    const int fewest = IsRound() ? kMinRoundSegments : 1;
    if (segments < fewest || segments > kMaxSegments) {
      f.Fail(fmt::format("\"segments\" must be from {} to {}", fewest, kMaxSegments));
    }
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) f.Fail("\"size\" must be above 0 on every axis");
  }

  Shape shape = Shape::Box;
  int32_t segments = 1;
  Vector3 size{1, 1, 1};
  Vector3 center;
};

struct SurfacePoint {
  Vector3 position;
  Vector3 normal;
};

/// A shape that fits the unit cube around the origin.
struct Surface {
  void AddMesh(const Mesh& mesh) {
    for (int i = 0; i < mesh.VertexCount(); ++i) {
      points.push_back({mesh.Positions()[i], mesh.Normals()[i]});
      uvs.push_back(mesh.Uv(0, i).XY());
    }
    indices.assign(mesh.Indices().begin(), mesh.Indices().end());
  }

  /// `pointAt(u, v)` takes numbers from 0 to 1. Seen from the front, u runs to the right and v upwards.
  void AddGrid(uint32_t columns, uint32_t rows, auto pointAt) {
    for (uint32_t row = 0; row <= rows; ++row) {
      for (uint32_t column = 0; column <= columns; ++column) {
        const auto here = static_cast<uint32_t>(points.size());
        const uint32_t above = here + columns + 1;
        const Vector2 uv{static_cast<float>(column) / columns, static_cast<float>(row) / rows};
        points.push_back(pointAt(uv.x, uv.y));
        uvs.push_back(uv);
        if (row < rows && column < columns)
          indices.insert(indices.end(), {here, above, above + 1, here, above + 1, here + 1});
      }
    }
  }

  std::vector<SurfacePoint> points;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
};

Vector3 Around(float turns) { return {std::cos(2 * kPi * turns), 0, std::sin(2 * kPi * turns)}; }

Surface MakeSurface(Shape shape, uint32_t segments) {
  constexpr Vector3 kUp{0, 1, 0};
  Surface surface;
  switch (shape) {
    case Shape::Box: surface.AddMesh(Mesh::Cube()); break;
    case Shape::Quad: surface.AddMesh(Mesh::Quad()); break;
    case Shape::Plane:
      surface.AddGrid(segments, segments, [&](float u, float v) { return SurfacePoint{{u - 0.5f, 0, v - 0.5f}, kUp}; });
      break;
    case Shape::Sphere:
      surface.AddGrid(segments, (segments + 1) / 2, [&](float u, float v) {
        const Vector3 normal = Around(u) * std::sin(kPi * v) - kUp * std::cos(kPi * v);
        return SurfacePoint{normal / 2, normal};
      });
      break;
    case Shape::Cylinder:
      surface.AddGrid(segments, 1, [&](float u, float v) {
        return SurfacePoint{Around(u) / 2 + kUp * (v - 0.5f), Around(u)};
      });
      surface.AddGrid(segments, 1, [&](float u, float v) {
        return SurfacePoint{(Around(u) * (1 - v) + kUp) / 2, kUp};
      });
      surface.AddGrid(segments, 1, [&](float u, float v) { return SurfacePoint{(Around(u) * v - kUp) / 2, -kUp}; });
      break;
  }
  return surface;
}

}  // namespace

void ImportPrimitiveMesh(Context& context, SourceAsset& asset) {
  Primitive primitive;
  JsonFields(context, context.tree.ReadJson(asset.file)).Read(primitive);
  const Surface surface = MakeSurface(primitive.shape, primitive.segments);

  const Vector3 size = primitive.size;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  for (const auto& [position, normal] : surface.points) {
    positions.push_back(Vector3{position.x * size.x, position.y * size.y, position.z * size.z} + primitive.center);
    normals.push_back(Normalized(Vector3{normal.x / size.x, normal.y / size.y, normal.z / size.z}));
  }
  auto& mesh = asset.Add<Mesh>();
  mesh.SetPositions(positions);
  mesh.SetNormals(normals);
  mesh.SetUvs(0, surface.uvs);
  mesh.SetIndices(surface.indices);
}

}  // namespace Quorvel::Pack
