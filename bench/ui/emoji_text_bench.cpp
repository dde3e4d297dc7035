// A hundred chat lines with emoji, parsed, laid out and meshed anew in every iteration: in classic texts, and in the
// entity runtime's as the baseline.

#include <benchmark/benchmark.h>
#include <fmt/ranges.h>

#include "entity/data/rgui_core.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvases.h"
#include "platform/objects/loop/player_loop.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_rig.h"
#include "tests/support/test_font.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "widgets/emoji/emoji_text.h"
#include "widgets/emoji/emoji_texts.h"
#include "widgets/graphics/classic_graphics.h"

namespace Quorvel {
namespace {

// The names in the second column are the ones that the chat lines put in square brackets.
constexpr std::string_view kTable =
    "header\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\theart\t1\t0.25\t0\t0.25\t0.25\t2\n"
    "3\tbanner\t3\t0\t0.25\t0.25\t0.25\t4\n";

/// Two lines of the same length, so that the texts take turns without growing.
std::string ChatLine(int index, int turn) {
  return fmt::format("<line>Linh</line>: Xin chào {:03} [smile] {} <button><{}>[heart] 你好</button> [banner]", index,
                     turn % 2 ? "ahoy" : "hola", index % 10);
}

/// For each turn, its lines, made beforehand so that the loop measures only the texts.
std::array<std::vector<std::string>, 2> ChatLines(int64_t count) {
  std::array<std::vector<std::string>, 2> lines;
  for (int turn = 0; turn < 2; ++turn) {
    for (int i = 0; i < count; ++i) lines[turn].push_back(ChatLine(i, turn));
  }
  return lines;
}

/// The test font as the default of one kind of text for the length of a run, and gone after it, with the emoji table.
template <Ref<Font>& kDefault>
struct ChatFont {
  // The template argument is a reference to the static default itself, so each instantiation sets
  // the default of its own kind of text.
  ChatFont() : font(&NewTestFont()) {
    kDefault = font;
    EmojiTexts::BuildEmojiLookUp(ReadEmojiTable(kTable));
  }
  ~ChatFont() {
    EmojiTexts::BuildEmojiLookUp({});
    // The default is cleared before the font is destroyed, so that it never names a dead one.
    kDefault = nullptr;
    DestroyImmediate(font);
    ObjectTable::Collect();
  }
  Font* font;
};

// Runs the change with a turn that keeps counting up, and returns the allocations of the timed
// calls as a total; the callers have the library divide it by the iterations.
int64_t Measure(benchmark::State& state, const std::function<void(int turn)>& change) {
  int turn = 0;
  // Four turns show both sets of lines twice, so that buffers and glyphs are ready before timing
  // starts. Timed turns then begin at 4, with the even set.
  for (int warm = 0; warm < 4; ++warm) change(turn++);
  int64_t allocations = 0;
  for (auto _ : state) {
    const AllocationCounter counter;
    change(turn++);
    allocations += counter.Count();
  }
  return allocations;
}

// The classic side: each line is a scene object under one canvas, with the font size and row width
// that EntityChat gives its own lines in JSON. The two must stay equal for the figures to compare.
void ClassicChat(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  EntityRig rig;
  Log::SetConsoleEnabled(true);
  Canvases::Install();
  InstallClassicGraphics();
  const ChatFont<FontData::defaultFont> font;
  Canvas& canvas = *New<SceneObject>("Chat", RectTransform::kType)->AddComponent<Canvas>();
  std::vector<EmojiText*> lines;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& line = *New<SceneObject>("Line", RectTransform::kType);
    line.GetTransform().SetParent(&canvas.GetTransform(), false);
    lines.push_back(line.AddComponent<EmojiText>());
    lines.back()->SetFontSize(24);
    lines.back()->SetWorkingRowWidth(600);
  }
  const auto chat = ChatLines(state.range(0));
  const int64_t allocations = Measure(state, [&](int turn) {
    // The sets alternate, so each text differs from the one it replaces and has real work to do.
    for (int i = 0; i < std::ssize(lines); ++i) lines[i]->SetText(chat[turn % 2][i]);
    // Brings the layout and meshing into the iteration. Without it only the setting of strings
    // would be timed.
    Canvas::ForceUpdateCanvases();
  });
  state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
  // The texts go here, while the default font still exists; its holder is destroyed only when the
  // function returns.
  DestroyImmediate(&canvas.GetObject());
}
BENCHMARK(ClassicChat)->Name("ClassicText/Chat")->Arg(100)->Unit(benchmark::kMicrosecond);

void EntityChat(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  EntityRig rig;
  Log::SetConsoleEnabled(true);
  Canvases::Install();
  const ChatFont<RGUICore::defaultFont> font;
  std::vector<std::string> children;
  for (int i = 0; i < state.range(0); ++i) {
    children.push_back(fmt::format(R"({{"name": "L{}", "components": {{"RectTransform": {{}},
        "EmojiText": {{"workingRowWidth": 600, "font": {{"size": 24}}}}}}}})",
                                   i));
  }
  const RGUINode& window = rig.Build(
      fmt::format(R"({{"components": {{"Canvas": {{"renderMode": "ScreenSpaceOverlay"}}}}, "children": [{}]}})",
                  fmt::join(children, ",")));
  // The window's first frames run here, so that its initial building stays out of the timing.
  for (int frame = 0; frame < 2; ++frame) PlayerLoop::RunFrame();
  std::vector<RGUIEmojiText*> lines;
  // The lines are siblings under the window, so they are gathered by walking the chain from its
  // first child. The lookup is done once, outside the timed loop.
  for (const RGUINode* line = window.firstChild; line; line = line->nextBrother) {
    lines.push_back(&EntityRig::ComAt<RGUIEmojiText>(*line, "", ComType::EmojiText));
  }
  const auto chat = ChatLines(state.range(0));
  const int64_t allocations = Measure(state, [&](int turn) {
    for (int i = 0; i < std::ssize(lines); ++i) lines[i]->SetText(chat[turn % 2][i]);
    // The counterpart of ForceUpdateCanvases on the classic side: it does the pending work of the
    // changed texts within the iteration.
    RGUINodeTree::OnWillRenderCanvases();
  });
  state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
}
BENCHMARK(EntityChat)->Name("ClassicText/ChatBaseline")->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
