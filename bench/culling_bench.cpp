#include <benchmark/benchmark.h>

#include "pools/meshes/scene_mesh_pools.h"
#include "scenes/assets/scene_materials.h"
#include "scenes/assets/scene_meshes.h"
#include "scenes/culling/scene_culling.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {
namespace {

/// Between neighbouring renderers: a map of 1,000 is 600 units wide.
constexpr float kSpacing = 19;

float MapSide(int count) { return kSpacing * static_cast<float>(Math::CeilToInt(std::sqrt(count))); }

/// Renderers of one mesh, spread evenly over the map at the same density whatever their number, so that as many stand
/// near the focus on every map. They have colliders, so they wait for no material.
RSceneData MakeMap(int count) {
  RSceneData data;
  data.sceneName = "bench_main";
  data.float3Pool = {Vector3::One()};
  data.float4Pool = {{0, 0, 0, 1}};
  const int columns = Math::CeilToInt(std::sqrt(count));
  for (int i = 0; i < count; ++i) {
    const Vector3 cell{static_cast<float>(i % columns), 0, static_cast<float>(i / columns)};
    data.renderers.push_back({.transform = {.positionId = static_cast<int16_t>(data.float3Pool.size())},
                              .cullingDisType = CullingDisType::Cull30,
                              .useCollider = true});
    data.float3Pool.push_back(cell * kSpacing);
  }
  return data;
}

/// One frame of culling on a map of N renderers, while the focus runs round it at 6 units a second.
void CullingFrame(benchmark::State& state) {
  const RSceneData data = MakeMap(static_cast<int>(state.range(0)));
  const AssetLocation location = RSceneData::MeshLocation(RSceneData::MeshDirectory(data.sceneName), 0, 0);
  Mesh* mesh = New<Mesh>();
  SceneMeshPools::Instance().OnLoadMesh(location.archive, location.name, mesh);
  SceneMeshPools::Instance().ReleaseMesh(location.archive, location.name, mesh);

  RSceneNodeTree tree;
  RSceneMeshs meshes;
  RSceneMaterials materials;
  RSceneCulling culling;
  tree.Initialize(nullptr, data);
  meshes.Initialize(data, tree);
  materials.Initialize(data, tree);
  culling.Initialize(data, tree, meshes, materials);
  culling.StartCullingForLoad();

  const float mapSide = MapSide(static_cast<int>(state.range(0)));
  constexpr float kRadius = 200;
  constexpr float kTurnInFrame = 0.1f / kRadius;
  float angle = 0;
  for (auto _ : state) {
    angle = Math::Repeat(angle + kTurnInFrame, 2 * Math::kPi);
    culling.SetCenterPosition({mapSide / 2 + kRadius * std::cos(angle), 0, mapSide / 2 + kRadius * std::sin(angle)});
    meshes.Update();
    materials.Update();
    culling.Update();
  }

  culling.Release();
  materials.Release();
  meshes.Release();
  SceneMeshPools::Instance().OnGameStop();
  ObjectTable::DestroyAll();
}
BENCHMARK(CullingFrame)->Name("Scene/Culling")->Arg(1'000)->Arg(30'000);

}  // namespace
}  // namespace Quorvel
