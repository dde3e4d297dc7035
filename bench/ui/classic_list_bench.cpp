/*
 * Times whole player-loop frames of a recycling list while it is flung to and fro. The setup
 * builds a canvas with a row template and a scroller, hands the cell source to a script that
 * supplies the count and the refresh callback, and then loads the list. Frames advance by a fixed
 * step, so the distance scrolled does not depend on how fast the machine is.
 */
#include <benchmark/benchmark.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvases.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_state.h"
#include "tests/support/allocation_counter.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/masks/rect_mask_2d.h"
#include "widgets/scrolling/list_view_adapters.h"
#include "widgets/scrolling/scroll_bindings.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

SceneObject& NewRect(std::string_view name, SceneObject* parent, Vector2 size) {
  SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
  if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
  object.GetRectTransform()->SetSizeDelta(size);
  return object;
}

/// The classic twin of the entity list's fling: one whole frame of a list of that many cells, which a script fills,
/// flung up and down about its middle.
void ClassicFling(benchmark::State& state) {
  // At a step of 1/60 this is about 67 units a frame before any slowing, a little more than one
  // row with its spacing (60 + 4), so about one new cell comes into view each frame.
  constexpr float kSpeed = 4000;
  constexpr int kFramesEachWay = 30;

  ScriptState script;
  ScriptModule globals = script.Globals();
  Canvases::Install();
  InstallClassicGraphics();
  LayoutRebuilder::Install();
  BindEngineCore(globals);
  BindScrollRect(globals);

  SceneObject& window = NewRect("Window", nullptr, {720, 1280});
  window.AddComponent<Canvas>();
  SceneObject& row = NewRect("Row", &window, {600, 60});
  row.SetActive(false);
  row.AddComponent<Image>();
  NewRect("Icon", &row, {48, 48}).AddComponent<Image>();
  SceneObject& list = NewRect("List", &window, {600, 1000});
  // Kept inactive until the spacing and the cell prefab are set, so that the components start with
  // their settings in place.
  list.SetActive(false);
  list.AddComponent<RectMask2D>();
  list.AddComponent<ScrollRect>();
  auto& scroller = *list.AddComponent<RecyclingScroller>();
  scroller.spacing = 4;
  auto& source = *list.AddComponent<ListViewSimpleDelegate>();
  source.cellPrefab = row.AddComponent<ListViewCell>();
  list.SetActive(true);

  // The script assigns to source as it runs, so the names have to exist first.
  globals.Constant("source", &source).Constant("count", int(state.range(0)));
  const Result<> ran = script.RunText(R"(local shown = {}
                                         source.NumberOfCellsDel = function() return count end
                                         source.CellRefreshDel = function(cell, index) shown[cell] = index end)");
  if (!ran) return state.SkipWithError(ran.Error().c_str());
  // Comes after the script, whose callbacks give the list its cell count.
  scroller.ReloadData(0.4f);

  Time::SetFrameStep(1.f / 60);
  int frame = 0;
  const auto step = [&] {
    // Frames 0 to 29 run one way, 30 to 59 the other. The 240 frames before timing make four full
    // rounds.
    if (frame % kFramesEachWay == 0) scroller.SetLinearVelocity(frame / kFramesEachWay % 2 == 0 ? kSpeed : -kSpeed);
    PlayerLoop::RunFrame();
    ++frame;
  };
  while (frame < 8 * kFramesEachWay) step();

  int64_t allocations = 0;
  for (auto _ : state) {
    // Made anew for each frame, so that only the step's own allocations are added up.
    const AllocationCounter counter;
    step();
    allocations += counter.Count();
  }
  Time::SetFrameStep(0);
  state.counters["allocations"] = static_cast<double>(allocations);
  // Two of the container's children are left out of the count of cells.
  state.counters["cells"] = static_cast<double>(list.GetTransform().Find("Container")->ChildCount() - 2);
  DestroyImmediate(&window);
}
BENCHMARK(ClassicFling)->Name("ClassicList/Fling")->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
