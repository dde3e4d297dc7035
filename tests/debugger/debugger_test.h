#pragma once

#include "debugger/debug_window.h"
#include "platform/gui/gui_recorder.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {

/// The debugger over live entity windows, drawn by the recording back end.
class DebuggerTest : public EntityTest {
 protected:
  DebuggerTest() {
    RGUIRuntimeDebugWindow::Init();
    gui.Pass();
  }
  ~DebuggerTest() override {
    if (RGUIRuntimeDebugWindow* window = RGUIRuntimeDebugWindow::Instance()) {
      if (window->isWindowShow) window->Close();
      Destroy(&window->GetObject());
    }
    RunFrames();
  }

  static RGUIRuntimeDebugWindow& Window() { return *RGUIRuntimeDebugWindow::Instance(); }

  /// Clicks a row and draws the pass that sees the click, then one more, as the next event would.
  void Click(std::string_view row) {
    ASSERT_TRUE(gui.Click(row)) << row << "\n" << Shown();
    gui.Pass();
    gui.Pass();
  }

  void Open() { Click("[打开]"); }

  /// Opens the window on the object's inspector, with its entity panel open.
  void Inspect(RGUINode& node) {
    if (!Window().isWindowShow) Open();
    Window().ShowInspector(node.GetGameObject());
    gui.Pass();
    if (!gui.RowsFrom("> RGUIEntity", 1).empty()) Click("> RGUIEntity");
  }

  /// Opens a section of the entity inspector and answers its rows, header included, up to the next header.
  std::vector<std::string> Section(std::string_view header) {
    if (!gui.RowsFrom(fmt::format("v {}", header), 1).empty()) return RowsOf(header);
    Click(fmt::format("> {}", header));
    return RowsOf(header);
  }

  std::vector<std::string> RowsOf(std::string_view header) const {
    std::vector<std::string> rows = gui.RowsFrom(fmt::format("v {}", header), 200);
    for (size_t i = 1; i < rows.size(); ++i) {
      if (rows[i].starts_with("> ") || rows[i].starts_with("v ")) {
        rows.resize(i);
        break;
      }
    }
    return rows;
  }

  std::string Shown() const {
    std::string text;
    for (const std::string& row : gui.Rows()) text += row + "\n";
    return text;
  }

  Engine::GuiRecorder gui;
};

}  // namespace Quorvel
