#include <benchmark/benchmark.h>
#include <fmt/ranges.h>

#include <ctime>

#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/objects/log.h"
#include "tests/support/content/entity_rig.h"

namespace Quorvel {
namespace {

/// Keeps the runtime's start-up notices out of the report.
struct Quiet {
  Quiet() { Log::SetConsoleEnabled(false); }
  ~Quiet() { Log::SetConsoleEnabled(true); }
};

/// A canvas with rows of five nodes, four of which could draw.
std::string Window(int64_t nodeCount) {
  const auto cell = [](int column) {
    return fmt::format(R"({{"name": "Cell{}", "components": {{"CanvasRenderer": {{}},
                           "RectTransform": {{"anchoredPosition": [{}, 0], "sizeDelta": [90, 40]}}}}}})",
                       column, column * 100);
  };
  std::vector<std::string> rows;
  for (int64_t row = 0; row < nodeCount / 5; ++row) {
    rows.push_back(fmt::format(
        R"({{"name": "Row{}", "components": {{"RectTransform": {{"anchoredPosition": [0, {}]}}}}, "children": [{}]}})",
        row, row * -50, fmt::join(std::array{cell(0), cell(1), cell(2), cell(3)}, ", ")));
  }
  return fmt::format(R"({{"components": {{"Canvas": {{}}}}, "children": [{}]}})", fmt::join(rows, ", "));
}

/// The timed call, kept apart so that a profiler can count it alone.
[[gnu::noinline]] SceneObject* TimedBuild(SceneObject& prefab, Transform* layer) {
  return RGUIGameObjects::Instantiate(&prefab, layer);
}

void Build(benchmark::State& state) {
  const Quiet quiet;
  // A run of 30,000 nodes frees its objects in another order than they were made, and the next run would make its
  // own from the cells and handles strewn that way.
  ObjectTable::Tidy();
  {
    EntityRig rig;
    SceneObject& prefab = rig.AddTemplate(Window(state.range(0)));
    const auto close = [](SceneObject* window) {
      RGUIGameObjects::Destroy(window);
      EntityRig::Drain();
      RGUINodeTree::OnWillRenderCanvases();
    };
    EntityRig::FillPools();
    close(RGUIGameObjects::Instantiate(&prefab, rig.UILayer()));

    for (auto _ : state) {
      SceneObject* window = TimedBuild(prefab, rig.UILayer());
      state.PauseTiming();
      close(window);
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  // The rig's pools go now, before the library's next run of this benchmark makes its own, which would otherwise
  // take new handles beside these and grow the object table by a whole rig each run.
  ObjectTable::Collect();
}
BENCHMARK(Build)->Name("Entity/Build")->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

/// All that the runtime does in a frame in which nothing changes.
void Idle(benchmark::State& state) {
  const Quiet quiet;
  {
    EntityRig rig;
    EntityRig::FillPools();
    rig.Build(Window(state.range(0)));
    for (auto _ : state) {
      RGUIEngine::OnGameUpdateStart();
      RGUIEngine::UpdateLoad();
      RGUIEngine::Update();
      RGUIEngine::OnGameUpdateEnd();
      RGUIEngine::LateUpdate();
      RGUIEngine::OnGameLateUpdateEnd();
      RGUINodeTree::OnWillRenderCanvases();
    }
  }
  ObjectTable::Collect();  // As after Build.
}
BENCHMARK(Idle)->Name("Entity/Idle")->Arg(100)->Arg(10000);

/// The start of the runtime and the frames that fill its pools. The counters are the worst case, in processor time.
void FillPools(benchmark::State& state) {
  const Quiet quiet;
  const auto millisecondsOf = [](auto&& work) {
    const std::clock_t start = std::clock();
    work();
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  };
  double longestStart = 0, longestFrame = 0;
  for (auto _ : state) {
    std::optional<EntityRig> rig;
    longestStart = std::max(longestStart, millisecondsOf([&] { rig.emplace(); }));
    while (RGUIGameObjectPool::WaitCreateGoCount() > 0) {
      longestFrame = std::max(longestFrame, millisecondsOf(RGUIEngine::Update));
    }
    state.PauseTiming();
    rig.reset();
    ObjectTable::Collect();
    state.ResumeTiming();
  }
  state.counters["start_ms"] = longestStart;
  state.counters["longest_frame_ms"] = longestFrame;
}
BENCHMARK(FillPools)->Name("Entity/FillPools")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvel
