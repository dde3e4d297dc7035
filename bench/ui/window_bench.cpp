// The reference window, from packed content and on the null device: 200 rows, each a box with an image and three texts,
// under one clip rectangle that shows 32 of them.

#include <benchmark/benchmark.h>

#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/io/files.h"
#include "platform/objects/loop/player_loop.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/content/picture_pool_test.h"
#include "tests/support/test_font.h"
#include "tests/ui/graphics/window_json.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/mesh/text_mesh.h"
#include "widgets/mesh/vertex_stream.h"

namespace Quorvel {
namespace {

constexpr int kRows = 200;
constexpr Vector2 kRowSize{720, 40};

std::string Row(int index) {
  const auto label = [](std::string_view name, float x, const std::string& words) {
    return Box(name, {x, 0}, {200, kRowSize.y},
               fmt::format(R"("Text": {{"text": "{}", "font": {{"size": 22, "alignment": "MiddleLeft"}}}},
                              "FontAttach": {{}})",
                           words));
  };
  return Box(fmt::format("Row{}", index), {0, 620 - index * kRowSize.y}, kRowSize,
             R"("Image": {"imageType": "Sliced"}, "ImageAttach": {"sprite": "box.png"})",
             {Box("Icon", {-340, 0}, {32, 32}, R"("Image": {}, "ImageAttach": {"sprite": "icon.png"})"),
              label("Name", -210, fmt::format("Người chơi {}", index)),
              label("Level", 10, fmt::format("等级 {}", index)), label("Score", 230, std::to_string(index * 977))});
}

/// Keeps the routine notices of start and stop out of the report.
struct Quiet {
  Quiet() { Log::SetConsoleEnabled(false); }
  ~Quiet() { Log::SetConsoleEnabled(true); }
};

class ReferenceWindow : Quiet, PicturePoolTest, public EntityRig {
 public:
  /// Opens it once and waits for its font and sprites.
  ReferenceWindow() {
    AllowEntityNotices(*this);
    keepsFrameTime = false;
    std::vector<std::string> rows;
    for (int i = 0; i < kRows; ++i) rows.push_back(Row(i));
    Boot({{"content/ui/list.entity.json",
           Box("List", {}, {}, R"("Canvas": {}, "GraphicRaycaster": {}, "RectMask2D": {})", rows)},
          {"content/font_ttfs/default_ttf.ttf", std::string(AsText(*ReadFile(kTestFontPath)))},
          {"content/icons_atlas/box.png", PngFile(32, 32)},
          {"content/icons_atlas/box.png.json", R"({"border": [8, 8, 8, 8]})"},
          {"content/icons_atlas/icon.png", PngFile(32, 32)}});
    FillPools();
    Require([&] {
      return prefab_ = RGUIPrefabPools::TryGetPrefabIdentifier("ui", "list.prefab", LoadPriority::High, false),
             !!prefab_;
    });
    Open();
    Require([&] { return RGUICore::defaultFont && IsComplete(); });
    FillPools();
    RunFrames(2, kSecondsWhileWaiting);
  }

  void Open() { window = RGUIGameObjects::InstantiateNode(prefab_.Get(), UILayer()); }
  void Close() {
    RGUIGameObjects::Destroy(window->GetGameObject());
    Drain();
    PlayerLoop::RunFrame();
  }
  /// Whether the last row in view has its sprites and its meshes.
  bool IsComplete() const {
    const auto& icon = ComAt<RGUIImage>(*window, "Row31/Icon", ComType::Image);
    return icon.GetSprite() && icon.GetMesh() && ComAt<RGUIText>(*window, "Row31/Score", ComType::Text).GetMesh();
  }

  /// Times whole frames, each after one call of `change`.
  template <class Change>
  void MeasureFrames(benchmark::State& state, Change change) {
    const int64_t drawsBefore = Draws();
    const AllocationCounter counter;
    for (int frame = 0; auto _ : state) {
      change(frame++);
      PlayerLoop::RunFrame();
    }
    const int64_t allocations = counter.Count();
    state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
    state.counters["draws"] = {static_cast<double>(Draws() - drawsBefore), benchmark::Counter::kAvgIterations};
  }

  static int64_t Draws() { return GraphicsDevice::Current().Counters().draws; }

  Ref<RGUINode> window;

 private:
  static void Require(const std::function<bool()>& done) {
    if (!Await(done)) throw std::runtime_error("The reference window's content does not load");
  }
  void TestBody() override {}

  Ref<SceneObject> prefab_;
};

/// From the template to the submitted frame, with the window's assets and objects in their pools.
void Open(benchmark::State& state) {
  ReferenceWindow list;
  list.Close();
  for (auto _ : state) {
    const int64_t drawsBefore = list.Draws();
    list.Open();
    PlayerLoop::RunFrame();
    state.PauseTiming();
    state.counters["draws"] = static_cast<double>(list.Draws() - drawsBefore);
    if (!list.IsComplete()) return state.SkipWithError("the first frame lacks sprites or texts");
    list.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(Open)->Name("Window/Open")->Unit(benchmark::kMicrosecond);

void Idle(benchmark::State& state) {
  ReferenceWindow().MeasureFrames(state, [](int) {});
}
BENCHMARK(Idle)->Name("Window/Idle")->Unit(benchmark::kMicrosecond);

void ChangeText(benchmark::State& state) {
  ReferenceWindow list;
  auto& score = list.ComAt<RGUIText>(*list.window, "Row5/Score", ComType::Text);
  list.MeasureFrames(state, [&](int frame) { score.SetText(std::to_string(frame)); });
}
BENCHMARK(ChangeText)->Name("Window/ChangeText")->Unit(benchmark::kMicrosecond);

/// What a changed text must cost at the least: laying out and meshing that one text alone, with the window's settings,
/// plus the fixed cost of the window's frame, in which nothing changes.
void ChangeTextBaseline(benchmark::State& state) {
  ReferenceWindow list;
  const auto& score = list.ComAt<RGUIText>(*list.window, "Row5/Score", ComType::Text);
  const TextGenerationSettings settings = score.GetGenerationSettings();
  TextGenerator generator;
  RGUIVertexStream stream;
  Mesh& mesh = *New<Mesh>();
  for (int frame = 0; auto _ : state) {
    generator.Populate(std::to_string(frame++), settings);
    stream.BeginWrite();
    WriteTextMesh(stream, generator.Vertices(), 1 / settings.scaleFactor, {});
    stream.Flush(mesh);
    benchmark::DoNotOptimize(mesh.Prepare());
    PlayerLoop::RunFrame();
  }
}
BENCHMARK(ChangeTextBaseline)->Name("Window/ChangeTextBaseline")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
