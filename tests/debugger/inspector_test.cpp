#include "entity/nodes/rgui_node_tree.h"
#include "tests/debugger/debugger_test.h"
#include "ui/controls/values/rgui_slider.h"
#include "ui/graphics/text/rgui_text.h"

namespace Quorvel {
namespace {

using Inspector = DebuggerTest;

TEST_F(Inspector, DumpsForNow) {
  RGUINode& window = Build(R"({"name": "Win", "components": {"Canvas": {}, "CanvasGroup": {"alpha": 0.5}},
    "children": [{"name": "Pic", "components": {"Image": {"color": [1, 0, 0, 1]}, "Button": {}}},
                 {"name": "Label", "components": {"Text": {"text": "Xin chào 你好"}}}]})");
  RunFrames();
  Inspect(window);
  for (const char* header : {"Node", "RGUICanvas", "CanvasGroup"}) Section(header);
  Click("> Transform");
  Click("> CanvasGroup");
  std::cout << Shown();
  Inspect(At(window, "Pic"));
  for (const char* header : {"Image", "Button", "CanvasRenderer"}) Section(header);
  std::cout << Shown();
  Inspect(At(window, "Label"));
  Section("Text");
  std::cout << Shown();
}

}  // namespace
}  // namespace Quorvel
