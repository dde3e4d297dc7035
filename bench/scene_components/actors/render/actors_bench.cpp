#include <benchmark/benchmark.h>
#include <fmt/ranges.h>

#include "classic/actors/actor_render.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/log.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"
#include "render/actors/web_gl_actors.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_rig.h"

namespace Quorvel {
namespace {

/// A box of one unit, for actors that need bounds.
Mesh& Box() {
  auto* mesh = New<Mesh>();
  const std::vector<Vector3> positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
  const std::vector<uint32_t> indices = {0, 1, 2};
  mesh->SetPositions(positions);
  mesh->SetIndices(indices);
  return *mesh;
}

/// One frame's level-of-detail pass over `count` actors spread from 2 to 40 units ahead of a camera that walks to and
/// fro, so that levels keep changing. The pass is budgeted, so the cost of a frame should not grow with the count.
void LevelOfDetail(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  WebGLActors::Initialize();
  {
    auto* eye = New<SceneObject>("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    Mesh& box = Box();
    std::vector<Ref<SceneObject>> actors;
    for (int i = 0; i < count; ++i) {
      auto* object = New<SceneObject>("actor");
      object->SetActive(false);
      object->GetTransform().SetPosition({0, 0, 2 + 38.0f * i / count});
      object->AddComponent<MeshFilter>()->sharedMesh = &box;
      auto* renderer = object->AddComponent<MeshRenderer>();
      auto* meshes = object->AddComponent<MeshAttach>();
      meshes->lodEnableMethod = MeshAttachLogic::LodEnableMethod::DynamicEnable;
      auto* render = object->AddComponent<ActorRender>();
      render->renderList.push_back({.renderer = renderer});
      render->meshAttach = meshes;
      render->materialAttach = object->AddComponent<MaterialAttach>();
      object->SetActive(true);
      render->SetIsUseLODCulling(true, 0);
      actors.emplace_back(object);
    }
    int frame = 0;
    WebGLActors::Update();
    // A pass that measured nobody would mean nothing.
    const auto measured = std::ranges::count_if(
        actors, [](const Ref<SceneObject>& actor) { return actor->GetComponent<MeshAttach>()->GetUseLodLevel() != 0; });
    if (measured == 0) state.SkipWithError("no actor changed its level");
    const AllocationCounter allocations;
    for (auto _ : state) {
      eye->GetTransform().SetPosition({0, 0, -10.0f * (frame++ % 8)});
      WebGLActors::Update();
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    for (Ref<SceneObject>& actor : actors) DestroyImmediate(actor.Get());
    DestroyImmediate(eye);
    DestroyImmediate(&box);
  }
  WebGLActors::OnGameStop();
}

constexpr int kParts = 3;

/// An actor of a root and three skinned-part nodes: the root's attachments and actor render name every part. Without
/// them, the same four nodes with nothing but their transforms.
std::string ActorTemplate(bool withActor) {
  std::vector<std::string> parts, meshes, renderers, items;
  for (int i = 0; i < kParts; ++i) {
    parts.push_back(withActor
                        ? fmt::format(R"({{"name": "Part{}", "components": {{"Transform": {{}}, "MeshFilter": {{}},
                                          "MeshRenderer": {{}}}}}})",
                                      i)
                        : fmt::format(R"({{"name": "Part{}", "components": {{"Transform": {{}}}}}})", i));
    meshes.push_back(fmt::format(R"({{"renderer": "Part{}"}})", i));
    renderers.push_back(fmt::format(R"({{"renderer": "Part{}"}})", i));
    items.push_back(fmt::format(R"({{"renderer": "Part{}"}})", i));
  }
  const std::string components =
      withActor ? fmt::format(R"("Transform": {{}}, "MeshAttach": {{"lodEnableMethod": "DynamicEnable", "meshs": [{}]}},
                                 "MaterialAttach": {{"renderers": [{}]}},
                                 "ActorRender": {{"meshAttach": ".", "materialAttach": ".", "nodeArray": ["Part0"],
                                                  "rendererItems": [{}]}})",
                              fmt::join(meshes, ", "), fmt::join(renderers, ", "), fmt::join(items, ", "))
                : R"("Transform": {})";
  return fmt::format(R"({{"components": {{{}}}, "children": [{}]}})", components, fmt::join(parts, ", "));
}

/// Takes an actor from the pools and gives it back, as a map does for each character that comes into view.
void Create(benchmark::State& state, bool withActor) {
  Log::SetConsoleEnabled(false);
  WebGLActors::Initialize();
  {
    EntityRig rig;
    SceneObject& prefab = rig.AddTemplate(ActorTemplate(withActor));
    const auto release = [](SceneObject* actor) {
      RGUIGameObjects::Destroy(actor);
      EntityRig::Drain();
      RGUINodeTree::OnWillRenderCanvases();
    };
    EntityRig::FillPools();
    SceneObject* first = RGUIGameObjects::Instantiate(&prefab, rig.UILayer());
    // A figure for an actor that never came to life would mean nothing.
    if (withActor && WebGLActors::ActorCount() != 1) state.SkipWithError("the actor is not registered");
    release(first);

    for (auto _ : state) {
      SceneObject* actor = RGUIGameObjects::Instantiate(&prefab, rig.UILayer());
      state.PauseTiming();
      release(actor);
      state.ResumeTiming();
    }
  }
  WebGLActors::OnGameStop();
  Log::SetConsoleEnabled(true);
}

BENCHMARK(LevelOfDetail)->Name("Actors/LevelOfDetail")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Create, Actor, true)->Name("Actors/Create")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Create, Baseline, false)->Name("Actors/CreateBaseline")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
