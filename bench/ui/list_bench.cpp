/*
 * Times frames of a scrolling list whose cells come from a script, and counts their allocations.
 * The window is built from JSON, the script gives its delegate a cell count and a refresh
 * function, and the list is then loaded and run through eight throws before timing starts. The
 * same step function drives warm-up and timed frames, so the throws go on in phase. The benchmark
 * runs with 100 and 100,000 cells, which shows whether the cost of a frame grows with the list.
 */
#include <benchmark/benchmark.h>

#include "entity/entity_bindings.h"
#include "platform/canvas/canvases.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "platform/script/script_state.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_rig.h"
#include "ui/scrolling/rgui_list_view_simple_delegate.h"
#include "ui/scrolling/scroll_kinds.h"

namespace Quorvel {
namespace {

// A cell takes 60 plus 4 of spacing, so the list, 1000 high, shows about 16 at once.
constexpr std::string_view kWindow = R"({"components": {"Canvas": {"renderMode": "ScreenSpaceOverlay"}}, "children": [
  {"name": "List", "components": {"RectTransform": {"sizeDelta": [600, 1000]}, "RectMask2D": {}, "ScrollRect": {},
                                  "RecyclingScroller": {"spacing": 4},
                                  "ListViewSimpleDelegate": {"cell": "Row", "cellHeight": 60}}},
  {"name": "Row", "active": false, "components": {"RectTransform": {}, "Image": {}},
   "children": [{"name": "Icon", "components": {"RectTransform": {"sizeDelta": [48, 48]}, "Image": {}}}]}]})";

/// One whole frame of a list of that many cells, which a script fills, flung up and down about its middle.
void Fling(benchmark::State& state) {
  constexpr float kSpeed = 4000;
  constexpr int kFramesEachWay = 30;

  Log::SetConsoleEnabled(false);
  ScriptState script;
  ScriptModule globals = script.Globals();
  EntityRig rig;
  Log::SetConsoleEnabled(true);
  Canvases::Install();
  BindEngineCore(globals);
  BindEntityCore(globals);
  BindScrolling(globals);

  const RGUINode& window = rig.Build(kWindow);
  auto& list = rig.ComAt<RGUIRecyclingScroller>(window, "List", ComType::RecyclingScroller);
  // The script reads both names as globals, so they are set before it runs.
  globals.Constant("source", list.GetCom(ComType::ListViewSimpleDelegate)).Constant("count", int(state.range(0)));
  const Result<> ran = script.RunText(R"(local shown = {}
                                         source.NumberOfCellsDel = function() return count end
                                         source.CellRefreshDel = function(cell, index) shown[cell] = index end)");
  if (!ran) return state.SkipWithError(ran.Error().c_str());
  rig.FillPools();
  list.ReloadData(0.4f);

  Time::SetFrameStep(1.f / 60);
  int frame = 0;
  // Turns round every 30 frames: frames 0 to 29 get kSpeed, 30 to 59 its negative. At full speed
  // one way covers 4000 * 30 / 60 = 2000 units.
  const auto step = [&] {
    if (frame % kFramesEachWay == 0) list.SetLinearVelocity(frame / kFramesEachWay % 2 == 0 ? kSpeed : -kSpeed);
    PlayerLoop::RunFrame();
    ++frame;
  };
  while (frame < 8 * kFramesEachWay) step();

  int64_t allocations = 0;
  for (auto _ : state) {
    // A new counter for each frame; the reported figure is their sum, not an average.
    const AllocationCounter counter;
    step();
    allocations += counter.Count();
  }
  Time::SetFrameStep(0);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["cells"] = rig.At(window, "List/Container").GetTransformChildCount() - 2;
}
BENCHMARK(Fling)->Name("List/Fling")->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
