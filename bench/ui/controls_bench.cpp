/*
 * Times two separate things: a pointer cast into a canvas of 2000 buttons, and one update of many
 * running tweens. The first builds its scene from generated JSON and runs frames before casting;
 * the second needs no scene.
 */
#include <benchmark/benchmark.h>
#include <fmt/ranges.h>

#include "platform/canvas/canvases.h"
#include "platform/graphics/screen.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/tween/tweens.h"
#include "tests/support/content/entity_rig.h"

namespace Quorvel {
namespace {

/// 40 by 50 buttons that tile the screen.
std::string ButtonGrid() {
  std::vector<std::string> buttons;
  // The division is a whole one, so i / 40 is the row. Button 41 lies at (-333, -587). Steps of 18
  // and 25 equal the button's size, which leaves no gaps.
  for (int i = 0; i < 2000; ++i) {
    buttons.push_back(fmt::format(R"({{"name": "B{}", "components": {{"Image": {{}}, "Button": {{}},
                                       "RectTransform": {{"anchoredPosition": [{}, {}], "sizeDelta": [18, 25]}}}}}})",
                                  i, i % 40 * 18 - 351, i / 40 * 25 - 612));
  }
  return fmt::format(R"({{"components": {{"Canvas": {{"renderMode": "ScreenSpaceOverlay"}}, "GraphicRaycaster": {{}}}},
                          "children": [{}]}})",
                     fmt::join(buttons, ","));
}

/// One pointer cast, at another place each time.
void HitTest(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  EntityRig rig;
  Log::SetConsoleEnabled(true);
  Canvases::Install();
  rig.Build(ButtonGrid());
  for (int frame = 0; frame < 2; ++frame) PlayerLoop::RunFrame();

  PointerEvent event;
  std::vector<RaycastResult> hits;
  int step = 0;
  for (auto _ : state) {
    // 37 and 600 share no factor, so all 600 places on the diagonal are visited before one
    // repeats. The first is -263 from the centre on both axes.
    step = (step + 37) % 600;
    event.position = Screen::Size() / 2 + Vector2{float(step - 300), float(step - 300)};
    Raycasters::RaycastAll(event, hits);
    if (hits.empty()) return state.SkipWithError("nothing was hit");
  }
}
BENCHMARK(HitTest)->Name("Controls/HitTest")->Unit(benchmark::kMicrosecond);

/// One frame of that many running tweens.
void StepTweens(benchmark::State& state) {
  std::vector<Vector3> values(state.range(0));
  for (Vector3& value : values) {
    // The callback holds a reference into values, so the vector must not grow while tweens run,
    // and they must be gone before it is. Endless loops keep the number of tweens constant.
    Tweens::FromTo(Vector3::Zero(), Vector3::One(), 1, [&value](Vector3 now) {
      value = now;
    }).SetLoops(Tween::kEndless, LoopType::Yoyo);
  }
  for (auto _ : state) Tweens::Update(0.016f, 0.016f);
  Tweens::KillAll();
  Tweens::Update(0, 0);  // Which lets the killed tweens go.
}
BENCHMARK(StepTweens)->Name("Tweens/Step")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
