/*
 * Measures what a frame costs for a canvas with a long clipped list when the whole list moves,
 * when nothing changes and when one label gets new text. Each benchmark builds its own list, then
 * hands Measure a callback that makes the change before every timed frame. The list must live
 * through the measuring, since its destructor shuts the application down.
 */
#include <benchmark/benchmark.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text.h"

namespace Engine {
namespace {

constexpr int kRows = 200;
constexpr float kRowHeight = 40;

/// A list of rows, each a box, an icon and three labels, of which a clip rectangle shows 32. Drawn on the null device.
class RowList {
 public:
  RowList() {
    Graphics::Install();
    InstallClassicGraphics();
    FontData::defaultFont = &NewTestFont();
    Sprite* box = New<Sprite>(SpriteData{New<Texture2D>(32, 32), {0, 0, 32, 32}, {}, {8, 8, 8, 8}});
    Sprite* icon = New<Sprite>(SpriteData{New<Texture2D>(32, 32), {0, 0, 32, 32}});

    const Canvas& canvas = *New<SceneObject>("Canvas", RectTransform::kType)->AddComponent<Canvas>();
    content = &AddRect(canvas.GetTransform(), {0, 0, 720, 1280});
    for (int i = 0; i < kRows; ++i) {
      Image& row = Add<Image>(*content, {0, i * kRowHeight, 720, kRowHeight});
      row.SetSprite(box);
      row.SetImageType(ImageType::Sliced);
      Add<Image>(row.GetTransform(), {4, 4, 32, 32}).SetSprite(icon);
      float x = 50;
      for (const std::string& words :
           {fmt::format("Người chơi {}", i), fmt::format("等级 {}", i), std::to_string(i * 977)}) {
        // std::exchange gives the old x and moves it on, so the labels start at 50, 270 and 490,
        // and the last ends at 690, inside the 720 of the row.
        Text& text = Add<Text>(row.GetTransform(), {std::exchange(x, x + 220), 0, 200, kRowHeight});
        text.SetFontSize(22);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetText(words);
        // Set by all three labels of row 0, so the last one stays: the number, "0" at first.
        if (i == 0) label = &text;
      }
    }
    // The first frame after building runs here, which keeps its work out of the timed loop.
    PlayerLoop::RunFrame();
  }
  ~RowList() { Application::Shutdown(); }

  /// Times whole frames, each after one call of `change`.
  template <class Change>
  void Measure(benchmark::State& state, Change change) {
    // The device's count is a running total, so the loop's share is a difference, which
    // kAvgIterations turns into draws per frame.
    const int64_t drawsBefore = GraphicsDevice::Current().Counters().draws;
    int frame = 0;
    for (auto _ : state) {
      change(frame++);
      PlayerLoop::RunFrame();
    }
    const auto draws = static_cast<double>(GraphicsDevice::Current().Counters().draws - drawsBefore);
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
  }

  RectTransform* content = nullptr;
  Text* label = nullptr;

 private:
  static RectTransform& AddRect(Transform& parent, Rect area) {
    RectTransform& rect = *New<SceneObject>("Node", RectTransform::kType)->GetRectTransform();
    rect.SetParent(&parent, false);
    rect.SetLayout({{0, 0}, {0, 0}, area.Position(), area.Size(), {0, 0}});
    return rect;
  }

  template <class T>
  static T& Add(Transform& parent, Rect area) {
    T& graphic = *AddRect(parent, area).GetObject().AddComponent<T>();
    graphic.SetClipRect({-360, -640, 720, 1280}, true);
    return graphic;
  }
};

void ScrollRows(benchmark::State& state) {
  RowList list;
  // The offset grows by 7 a frame up to 899 * 7 = 6293, then starts again from 0. The rows are
  // 8000 high, so even there 1707 remain, more than the clip rectangle's 1280.
  list.Measure(state, [&](int frame) { list.content->SetAnchoredPosition({0, -static_cast<float>(frame % 900 * 7)}); });
}
BENCHMARK(ScrollRows)->Name("Canvas/Rows")->Unit(benchmark::kMicrosecond);

void IdleRows(benchmark::State& state) {
  // The temporary lives until the end of the full expression, so the list stands for the whole
  // measurement.
  RowList().Measure(state, [](int) {});
}
BENCHMARK(IdleRows)->Name("Canvas/Idle")->Unit(benchmark::kMicrosecond);

void ChangeOneLabel(benchmark::State& state) {
  RowList list;
  list.Measure(state, [&](int frame) { list.label->SetText(std::to_string(frame)); });
}
BENCHMARK(ChangeOneLabel)->Name("Canvas/ChangeText")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
