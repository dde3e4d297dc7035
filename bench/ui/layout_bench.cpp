#include <benchmark/benchmark.h>
#include <fmt/ranges.h>

#include "entity/nodes/rgui_node_tree.h"
#include "platform/canvas/canvases.h"
#include "platform/objects/loop/player_loop.h"
#include "tests/support/content/entity_rig.h"
#include "ui/layout/layout_kinds.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/layout/rgui_layout_groups.h"

namespace Quorvel {
namespace {

constexpr int kRowsEachColumn = 8;

/// That many columns side by side, each sizing itself to its rows.
std::string Columns(int count) {
  std::vector<std::string> rows(
      kRowsEachColumn,
      R"({"name": "Row", "components": {"RectTransform": {}, "LayoutElement": {"preferredWidth": 40, "preferredHeight": 20}}})");
  std::vector<std::string> columns;
  for (int i = 0; i < count; ++i) {
    columns.push_back(fmt::format(R"({{"name": "C{}", "components": {{"RectTransform": {{"sizeDelta": [40, 0]}},
                                       "DirectionLayoutGroup": {{"isVertical": true}},
                                       "ContentSizeFitter": {{"verticalFit": "PreferredSize"}}}},
                                     "children": [{}]}})",
                                  i, fmt::join(rows, ",")));
  }
  return fmt::format(R"({{"components": {{"Canvas": {{"renderMode": "ScreenSpaceOverlay"}}}}, "children": [{}]}})",
                     fmt::join(columns, ","));
}

/// The layout passes of a frame after one row of the first column changed its height (drawing is left out: the canvas
/// gathers all its nodes whenever one of them moves). Every column is then given a padding that asks for
/// no layout, so that the counter `laidOut` tells how many of them the frame laid out: it should be one.
void ResizeOneChild(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  EntityRig rig;
  Log::SetConsoleEnabled(true);
  Canvases::Install();
  const RGUINode& window = rig.Build(Columns(static_cast<int>(state.range(0))));
  for (int frame = 0; frame < 2; ++frame) PlayerLoop::RunFrame();

  std::vector<RGUILayoutGroup*> groups;
  for (const RGUINode* column = window.firstChild; column; column = column->nextBrother)
    groups.push_back(&rig.ComAt<RGUIDirectionLayoutGroup>(*column, "", ComType::DirectionLayoutGroup));
  auto& row = rig.ComAt<RGUILayoutElement>(*window.firstChild->firstChild, "", ComType::LayoutElement);

  float height = 20;
  for (auto _ : state) {
    height = height == 20 ? 30 : 20;
    row.SetPreferredHeight(height);
    RGUINodeTree::OnWillRenderCanvases();
  }

  const auto firstRowAt = [](const RGUILayoutGroup* group) {
    return group->GroupRect()->FirstChild()->LocalPosition();
  };
  std::vector<Vector3> before;
  for (RGUILayoutGroup* group : groups) {
    before.push_back(firstRowAt(group));
    group->padding.top = 7;
  }
  row.SetPreferredHeight(height + 1);
  RGUINodeTree::OnWillRenderCanvases();
  int laidOut = 0;
  for (size_t i = 0; i < groups.size(); ++i) laidOut += firstRowAt(groups[i]) != before[i] ? 1 : 0;
  state.counters["laidOut"] = laidOut;
}
BENCHMARK(ResizeOneChild)->Name("Layout/ResizeOneChild")->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
