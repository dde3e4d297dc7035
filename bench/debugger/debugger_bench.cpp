/*
 * Measures a GUI pass of the debugger with its window open and a name search set, over scenes of
 * 1,000 and 10,000 objects. The backend takes the place of a real one: it counts the elements it
 * is given and reports no input, so the passes repeat under the same conditions. The count is
 * reset after the untimed passes and ends up as an average per pass.
 */
#include <benchmark/benchmark.h>

#include "debugger/debug_window.h"
#include "platform/gui/gui.h"
#include "platform/objects/loop/application.h"

namespace Quorvel {
namespace {

/// Takes every element and draws nothing, so that what is measured is the debugger's own walk.
class CountingBackend final : public Engine::GuiBackend {
 public:
  int64_t elements = 0;

  Vector2 ScreenSize() const override { return {720, 1280}; }
  Rect Window(int, Rect rect, std::string_view, const GuiStyle&, const std::function<void(int)>&) override {
    return rect;
  }
  void DragWindow(Rect) override {}
  void Box(Rect, std::string_view, const GuiStyle&) override { ++elements; }
  void BeginArea(Rect) override {}
  void EndArea() override {}
  void BeginHorizontal() override {}
  void EndHorizontal() override {}
  void Space(float) override {}
  Vector2 BeginScrollView(Vector2 position) override { return position; }
  void EndScrollView() override {}
  void Label(std::string_view, const GuiStyle&, GuiOptions) override { ++elements; }
  // No click is ever reported, and toggles, text and scroll positions come back as they were
  // given, so the backend itself changes nothing between passes.
  bool Button(std::string_view, const GuiStyle&, GuiOptions) override { return ++elements, false; }
  bool Toggle(bool value, std::string_view, const GuiStyle&, GuiOptions) override { return ++elements, value; }
  std::string TextField(std::string_view text, const GuiStyle&, GuiOptions) override {
    ++elements;
    return std::string(text);
  }
  std::string TextArea(std::string_view text, const GuiStyle& style, GuiOptions options) override {
    return TextField(text, style, options);
  }
};

/// Windows of ten panels of nine rows each, with Vietnamese names; one object in a hundred is a "Nút Đóng".
void Hierarchy(benchmark::State& state) {
  const int64_t count = state.range(0);
  // A full window takes 1 + 10 * (1 + 9) = 101 objects. Each loop also checks `made`, so the total
  // is exactly `count`: 1000 gives nine full windows and a tenth of 91.
  for (int64_t made = 0; made < count;) {
    auto* window = New<SceneObject>(fmt::format("Cửa sổ {}", made++));
    for (int panel = 0; panel < 10 && made < count; ++panel) {
      auto* holder = New<SceneObject>(fmt::format("Khung {}", panel));
      holder->GetTransform().SetParent(&window->GetTransform());
      ++made;
      for (int row = 0; row < 9 && made < count; ++row, ++made) {
        // `made` is the object's index over the whole scene. Below 1000, the indices 100 to 900 in
        // hundreds all fall on rows, which gives nine matching names; index 1000 falls on a panel
        // and keeps the panel's name.
        auto* item = New<SceneObject>(made % 100 == 0 ? "Nút Đóng" : fmt::format("Dòng {}", row));
        item->GetTransform().SetParent(&holder->GetTransform());
      }
    }
  }
  RGUIRuntimeDebugWindow::Init();
  RGUIRuntimeDebugWindow& debugger = *RGUIRuntimeDebugWindow::Instance();
  CountingBackend backend;
  Engine::Gui::RunPass(backend, {});
  debugger.ShowWindow();
  debugger.Hierarchy().searchName = "nút đóng";
  Engine::Gui::RunPass(backend, {});
  // Drops what the passes above counted, so that dividing by the iterations gives the elements of
  // one timed pass.
  backend.elements = 0;
  for (auto _ : state) Engine::Gui::RunPass(backend, {});
  state.counters["rows"] = static_cast<double>(backend.elements) / static_cast<double>(state.iterations());
  state.SetComplexityN(count);
  debugger.Close();
  Application::Shutdown();
}
BENCHMARK(Hierarchy)->Name("Debugger/Hierarchy")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace Quorvel
