#pragma once

#include <map>

#include "platform/gui/gui.h"

namespace Engine {

/// A back end that draws nothing: each pass writes its rows as text, and clicks and typing can be put into the next
/// pass. A horizontal group is one row; any other element is a row of its own. In a row, a space of 15 pixels is one
/// blank, a label is its text, a button "[text]", a check box "[x] text" or "[ ] text", a toggle with a picture (a
/// foldout triangle) "v" when set and ">" when not, a text field "<text>" and a text area "<<text>>".
class GuiRecorder final : public GuiBackend {
 public:
  explicit GuiRecorder(Vector2 screenSize = {1280, 720}) : screenSize_(screenSize) {}

  /// Runs one pass of Gui::OnGui and keeps its rows.
  void Pass(GuiEventType type = GuiEventType::Repaint, KeyCode key = KeyCode::None);
  const std::vector<std::string>& Rows() const { return rows_; }
  /// The rows, without their leading blanks, from the first that reads `from` on, up to `count` of them.
  std::vector<std::string> RowsFrom(std::string_view from, size_t count) const;

  /// In the next pass, clicks the button or toggle that reads `row`, or else the first button or toggle of the last
  /// pass's row that reads `row` (leading blanks aside), or else of the first row that contains it. False when there
  /// is no such element.
  bool Click(std::string_view row);
  /// In the next pass, the first text field or area of that row answers `text`.
  bool Type(std::string_view row, std::string text);

  Vector2 ScreenSize() const override { return screenSize_; }
  Rect Window(int id, Rect rect, std::string_view title, const GuiStyle& style,
              const std::function<void(int)>& content) override;
  void DragWindow(Rect) override {}
  void Box(Rect rect, std::string_view text, const GuiStyle& style) override;
  void BeginArea(Rect) override {}
  void EndArea() override {}
  void BeginHorizontal() override;
  void EndHorizontal() override;
  void Space(float pixels) override;
  Vector2 BeginScrollView(Vector2 position) override { return position; }
  void EndScrollView() override {}
  void Label(std::string_view text, const GuiStyle& style, GuiOptions options) override;
  bool Button(std::string_view text, const GuiStyle& style, GuiOptions options) override;
  bool Toggle(bool value, std::string_view text, const GuiStyle& style, GuiOptions options) override;
  std::string TextField(std::string_view text, const GuiStyle& style, GuiOptions options) override;
  std::string TextArea(std::string_view text, const GuiStyle& style, GuiOptions options) override;

 private:
  struct Row {
    std::string text;
    std::vector<int> clickables;
    std::vector<std::string> clickableTexts;
    std::vector<int> texts;
  };

  void Put(std::string_view piece, bool isBlank = false);
  void EndRow();
  const Row* FindRow(std::string_view row) const;

  Vector2 screenSize_;
  std::vector<std::string> rows_;
  std::vector<Row> lastRows_;
  std::vector<Row> building_;
  Row current_;
  int groupDepth_ = 0;
  bool lastWasBlank_ = true;
  int nextElement_ = 0;
  std::map<int, bool> clicks_;
  std::map<int, std::string> typed_;
  std::map<int, bool> pendingClicks_;
  std::map<int, std::string> pendingTyped_;
};

}  // namespace Engine
