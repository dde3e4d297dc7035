#include <benchmark/benchmark.h>

#include "app/client.h"
#include "app/game_root.h"
#include "classic/scene/classic_scene_loads.h"
#include "classic/scene/scene_culling_models.h"
#include "foundation/tables/system_infos.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/scene_mesh_pools.h"
#include "scenes/streaming/scene_data.h"
#include "scenes/streaming/scene_engine.h"
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

/// Between neighbouring models: a scene of 1,000 is about 600 units wide.
constexpr float kSpacing = 19;

/// One frame of a classic scene's model culling with N children of one renderer each, spread evenly over the scene at
/// the same density whatever their number, so that as many stand near the centre in every scene, while the centre runs
/// round it at 6 units a second. The meshes are in the pool already.
void CullingFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  SystemInfos::s_isAssetBundle = true;
  const AssetLocation location = RSceneData::MeshLocation("bench/scenemeshs", 0, 0);
  Mesh* mesh = New<Mesh>();
  SceneMeshPools::Instance().OnLoadMesh(location.archive, location.name, mesh);
  SceneMeshPools::Instance().ReleaseMesh(location.archive, location.name, mesh);

  SceneObject& root = *New<SceneObject>("Main");
  root.AddComponent<MaterialAttach>();
  Transform& models = New<SceneObject>("Models")->GetTransform();
  models.SetParent(&root.GetTransform());
  const int columns = Math::CeilToInt(std::sqrt(count));
  const float mapSide = kSpacing * static_cast<float>(columns);
  for (int i = 0; i < count; ++i) {
    SceneObject& child = *New<SceneObject>();
    child.GetTransform().SetParent(&models);
    const Vector3 cell{static_cast<float>(i % columns), 0, static_cast<float>(i / columns)};
    child.GetTransform().SetPosition(cell * kSpacing);
    child.AddComponent<MeshFilter>();
    child.AddComponent<MeshRenderer>();
  }
  const std::vector<CullingDisType> classes(2 * static_cast<size_t>(count), CullingDisType::Cull30);
  const std::vector<int32_t> zeros(static_cast<size_t>(count), 0);
  SceneCullingModels culling;
  culling.Initialize(root, classes, zeros, zeros, zeros);
  Transform& centre = New<SceneObject>("Centre")->GetTransform();
  culling.SetCenterPoint(&centre);
  culling.StartLoadMesh("bench_main", nullptr);
  culling.StartCullingForLoad();

  constexpr float kRadius = 200;
  constexpr float kTurnInFrame = 0.1f / kRadius;
  float angle = 0;
  for (auto _ : state) {
    angle = Math::Repeat(angle + kTurnInFrame, 2 * Math::kPi);
    centre.SetPosition({mapSide / 2 + kRadius * std::cos(angle), 0, mapSide / 2 + kRadius * std::sin(angle)});
    culling.UpdateAssetLoader();
    culling.Update();
  }

  culling.End();
  SceneMeshPools::Instance().OnGameStop();
  ObjectTable::DestroyAll();
  SystemInfos::Reset();
}
BENCHMARK(CullingFrame)->Name("ClassicScene/Culling")->Arg(1'000)->Arg(30'000);

/// A map of 2,000 renderers over 20 meshes, packed both ways, and two small ones to leave it for.
class LoadBench {
 public:
  static constexpr int kCount = 2000;

  LoadBench() {
    game.Write("scripts/login/startup.lua", "function GameUpdate() end");
    game.WritePicture("content/stone/stone.png", 16, 16, Color32::White());
    game.Write("content/maps/stone.mat.json",
               R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "stone.png"}})");
    std::string renderers;
    for (int i = 0; i < kCount; ++i) {
      renderers += fmt::format(R"({}{{"mesh": "{}", "material": "stone.mat", "position": [{}, 0, {}]}})",
                               i == 0 ? "" : ",", i % 2 == 0 ? "Meshes/Cube" : "Meshes/Quad", (i % 45) * 3, i / 45 * 3);
    }
    game.Write("content/maps/big.map.json", fmt::format(R"({{"classic": true, "renderers": [{}]}})", renderers));
    game.Write("content/maps/small.map.json", R"({"renderers": [{"mesh": "Meshes/Cube"}]})");
    game.Write("content/maps/other.map.json", R"({"classic": true, "renderers": [{"mesh": "Meshes/Cube"}]})");
    game.Pack();
    Log::SetConsoleEnabled(false);
    client = *Client::Start({.package = game.Package(), .data = game.Data(), .queryUrl = game.Server().QueryUrl()});
    // A second at least; longer on a slow machine or under a profiler, until the scripts run.
    const double settled = Time::PreciseRealTime() + 1;
    const double giveUp = settled + 120;
    while (Time::PreciseRealTime() < settled || (!IsStarted() && Time::PreciseRealTime() < giveUp)) client->RunFrame();
    focus = &New<SceneObject>("Focus")->GetTransform();
    focus->GetObject().KeepAcrossSceneLoads();
    RSceneEngine::SetFocusTransform(focus.Get());
  }

  bool IsStarted() const { return GameRoot::Instance() && GameRoot::Instance()->IsLuaStateOpening(); }

  /// Runs frames until `load` completes, and counts them.
  bool Run(const std::function<void(std::function<void(bool)>)>& load, int* frames = nullptr) {
    bool isDone = false;
    bool isShown = false;
    load([&](bool shown) { isDone = true, isShown = shown; });
    const double giveUp = Time::PreciseRealTime() + 30;
    for (; !isDone && Time::PreciseRealTime() < giveUp; frames && ++*frames) client->RunFrame();
    return isShown;
  }

  /// Runs frames until every renderer of the big map draws: active, with its mesh and material, and not culled. A
  /// load may complete before the last meshes have come back from the pools.
  bool RunUntilStanding(int* frames) {
    const double giveUp = Time::PreciseRealTime() + 30;
    for (; StandingCount() < kCount; ++*frames) {
      if (Time::PreciseRealTime() > giveUp) return false;
      client->RunFrame();
    }
    return true;
  }

  /// Only one map's renderers are active once its load has completed.
  static int StandingCount() {
    int count = 0;
    for (Renderer* renderer : Renderer::All()) {
      if (renderer->GetMesh() && renderer->SharedMaterial() && !renderer->forceRenderingOff) ++count;
    }
    return count;
  }

  /// The streamed maps keep the objects of a map left, inactive, for the next one. Destroying them makes the next
  /// load build its objects and renderers anew, as the classic load does.
  static void DropParkedObjects() {
    SceneObject* root = SceneObject::Find("/Main(small_main)");
    if (!root) return;
    std::vector<SceneObject*> parked;
    for (Transform* child = root->GetTransform().FirstChild(); child; child = child->NextSibling()) {
      if (!child->GetObject().ActiveSelf()) parked.push_back(&child->GetObject());
    }
    for (SceneObject* object : parked) DestroyImmediate(object);
  }

  TestGame game;
  std::unique_ptr<Client> client;
  Ref<Transform> focus;
};

/// Each load is timed from the request until all 2,000 renderers of the map draw, over as many frames as that takes.
void LoadMap(benchmark::State& state, bool isClassic) {
  LoadBench bench;
  if (!bench.IsStarted()) return state.SkipWithError("The game did not start");
  // A classic map left is kept hidden for a return to it, and shown again at once. Going through a second one drops
  // it, so that every load builds the map's objects again from its data, which stays downloaded. The streamed map's
  // parked objects go too, so that both loads make the same objects.
  const auto leave = [&] {
    ClassicSceneLoads::UnloadScene();
    bench.Run([](auto complete) { ClassicSceneLoads::LoadScene("other", complete); });
    ClassicSceneLoads::UnloadScene();
    bench.Run([](auto complete) { RSceneLoads::LoadScene("small_main", complete); });
    LoadBench::DropParkedObjects();
    // Both loads complete inside the request once the data is downloaded, so no frame ran: one collects what the
    // maps left destroyed at the frame's end, as the game's next frame would.
    bench.client->RunFrame();
  };
  const auto load = [&](int* frames) {
    return isClassic ? bench.Run([](auto complete) { ClassicSceneLoads::LoadScene("big", complete); }, frames)
                     : bench.Run([](auto complete) { RSceneLoads::LoadScene("big_main", complete); }, frames);
  };
  // The first load downloads the map; the figure is that of the loads after it, from the downloaded data. The second,
  // untimed, counts the objects that such a load makes, since the count walks every object.
  load(nullptr);
  leave();
  const size_t before = ObjectTable::Count(SceneObject::kType);
  int frames = 0;
  if (!load(&frames) || !bench.RunUntilStanding(&frames)) return state.SkipWithError("The map was not shown whole");
  state.counters["objects"] = static_cast<double>(ObjectTable::Count(SceneObject::kType) - before);
  leave();
  frames = 0;
  for (auto _ : state) {
    const bool isShown = load(&frames) && bench.RunUntilStanding(&frames);
    state.PauseTiming();
    if (!isShown) state.SkipWithError("The map was not shown whole");
    leave();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(LoadMap, Classic, true)->Name("ClassicScene/Load")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMap, Streamed, false)
    ->Name("ClassicScene/LoadBaseline")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvel
