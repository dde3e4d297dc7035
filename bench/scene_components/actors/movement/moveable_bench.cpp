#include <benchmark/benchmark.h>

#include "entity/nodes/rgui_node.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/tables/game_layers.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "scene_components/actors/movement/rgui_moveable_object.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_rig.h"

namespace Quorvel {
namespace {

/// Rolling walkable ground of 20,000 triangles, 200 units a side, for the length of one run. A ground left behind
/// would stay in the physics world, and every later run would cast against one more.
class Hills {
 public:
  Hills();
  ~Hills() {
    DestroyImmediate(ground_);
    DestroyImmediate(mesh_);
    ObjectTable::Collect();
  }

 private:
  Mesh* mesh_;
  SceneObject* ground_;
};

Hills::Hills() {
  constexpr int kCells = 100;
  std::vector<Vector3> positions;
  std::vector<uint32_t> indices;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      const float px = x * 2.f, pz = z * 2.f;
      positions.push_back({px, 3 * std::sin(px * 0.1f) * std::cos(pz * 0.07f), pz});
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
  ground_ = New<SceneObject>("hills");
  ground_->SetLayer(GameLayers::Walkable());
  ground_->AddComponent<MeshCollider>()->sharedMesh = mesh_;
  Physics::SyncTransforms();
}

/// The walkers stand at the top of the scene, outside the rig's layers, so they go before the rig does: each run of
/// the benchmark makes its own, and those of the runs before would otherwise stay.
struct Walkers {
  ~Walkers() {
    for (RGUIMoveableObject* walker : list) RGUIGameObjects::Destroy(walker->GetGameObject());
    EntityRig::Drain();
  }
  std::vector<RGUIMoveableObject*> list;
};

/// A frame of walkers that cross the hills and back: one ground cast each.
void WalkersFrame(benchmark::State& state) {
  EntityRig rig;
  const Hills hills;
  Walkers crowd;
  std::vector<RGUIMoveableObject*>& walkers = crowd.list;
  for (int64_t i = 0; i < state.range(0); ++i) {
    // Scattered off the grid lines of the ground, as walkers stand.
    const float x = 5.3f + static_cast<float>(i % 190), z = 5.7f + static_cast<float>(i * 7 % 190);
    RGUINode& node = rig.Build(
        fmt::format(R"({{"components": {{"Transform": {{"position": [{}, 0, {}]}}, "MoveableObject": {{}}}}}})", x, z),
        nullptr);
    walkers.push_back(node.GetCom<RGUIMoveableObject>(ComType::MoveableObject));
  }
  const Engine::AllocationCounter allocations;
  for (auto _ : state) {
    for (RGUIMoveableObject* walker : walkers) {
      if (!walker->IsMoving()) {
        const Vector3 at = walker->GetGameObject()->GetTransform().Position();
        walker->MoveTo({195 - at.x, 0, 195 - at.z}, 4);
      }
      walker->OnUpdate();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(WalkersFrame)->Name("Moveable/Walkers")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
