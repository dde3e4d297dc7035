#include <benchmark/benchmark.h>

#include "platform/math/random.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "tests/support/allocation_counter.h"

namespace Engine {
namespace {

constexpr int kCells = 100;  // 2 triangles a cell: 20,000 in all
constexpr float kCell = 2;

/// Rolling ground of 20,000 triangles, 200 units a side, with a few dozen rays straight down onto it, and the same
/// rays cut to the height of the box around the ground, a unit beyond it on each side, as the world cuts every ray.
class Ground {
 public:
  Ground() {
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    for (int z = 0; z <= kCells; ++z) {
      for (int x = 0; x <= kCells; ++x) {
        const float px = x * kCell, pz = z * kCell;
        positions.push_back({px, 3 * std::sin(px * 0.1f) * std::cos(pz * 0.07f), pz});
        low_ = std::min(low_, positions.back().y);
        high_ = std::max(high_, positions.back().y);
      }
    }
    for (int z = 0; z < kCells; ++z) {
      for (int x = 0; x < kCells; ++x) {
        const uint32_t a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
        indices.insert(indices.end(), {a, c, d, a, d, b});
      }
    }
    mesh_ = New<Mesh>();
    mesh_->SetPositions(positions);
    mesh_->SetIndices(indices);
    object_ = New<SceneObject>("ground");
    object_->AddComponent<MeshCollider>()->sharedMesh = mesh_;
    Physics::SyncTransforms();
    for (int i = 0; i < 64; ++i) {
      const float x = 1 + static_cast<float>(i * 37 % 64) * 3.1f, z = 1 + static_cast<float>(i * 11 % 64) * 3.05f;
      rays_.push_back({{x, 10000, z}, {0, -1, 0}});
      clipped_.push_back({{x, high_ + 1, z}, {0, -1, 0}});
    }
  }
  ~Ground() {
    DestroyImmediate(object_);
    DestroyImmediate(mesh_);
    ObjectTable::Collect();
  }
  const std::vector<Ray>& Rays() const { return rays_; }
  const std::vector<Ray>& ClippedRays() const { return clipped_; }
  float ClippedLength() const { return high_ - low_ + 2; }

 private:
  Mesh* mesh_;
  SceneObject* object_;
  std::vector<Ray> rays_;
  std::vector<Ray> clipped_;
  float low_ = Math::kInfinity, high_ = -Math::kInfinity;
};

void RaycastMesh(benchmark::State& state) {
  const Ground ground;
  const AllocationCounter allocations;
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    if (!Physics::Raycast(ground.Rays()[i++ % ground.Rays().size()], hit, Math::kInfinity, Physics::LayerBit(0)))
      state.SkipWithError("missed the ground");
    benchmark::DoNotOptimize(hit);
  }
  state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(RaycastMesh)->Name("Physics/Raycast/Mesh");

// The same rays given to the library's own test, already cut to the piece that can meet the ground.
void RaycastMeshBaseline(benchmark::State& state) {
  const Ground ground;
  size_t i = 0;
  for (auto _ : state) {
    if (!Physics::RaycastBare(ground.ClippedRays()[i++ % ground.ClippedRays().size()], ground.ClippedLength()))
      state.SkipWithError("missed the ground");
  }
}
BENCHMARK(RaycastMeshBaseline)->Name("Physics/RaycastBaseline/Mesh");

}  // namespace
}  // namespace Engine
