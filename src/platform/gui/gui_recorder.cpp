/*
 * Turns a GUI pass into rows of text and plays back clicks and typing in the pass after they were
 * requested. Elements are numbered in call order, and that number links a row of the last pass to
 * the same element in the next, so both passes have to issue their elements in the same order. Put
 * gathers pieces into current_, EndRow moves it to building_, and Pass publishes the result as
 * lastRows_ and rows_.
 */
#include "platform/gui/gui_recorder.h"

namespace Engine {
namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

void GuiRecorder::Pass(GuiEventType type, KeyCode key) {
  // Taking the pending input empties it, so a click or typed text acts in one pass only.
  clicks_ = std::exchange(pendingClicks_, {});
  typed_ = std::exchange(pendingTyped_, {});
  building_.clear();
  current_ = {};
  groupDepth_ = 0;
  lastWasBlank_ = true;
  nextElement_ = 0;
  Gui::RunPass(*this, {type, key});
  // Flushes a row left open by a horizontal group that was not closed.
  EndRow();
  lastRows_ = std::move(building_);
  rows_.clear();
  for (const Row& row : lastRows_) rows_.push_back(row.text);
}

std::vector<std::string> GuiRecorder::RowsFrom(std::string_view from, size_t count) const {
  std::vector<std::string> found;
  bool started = false;
  for (const std::string& row : rows_) {
    started = started || Trimmed(row) == from;
    if (started && found.size() < count) found.emplace_back(Trimmed(row));
  }
  return found;
}

// Exact matches are tried over all rows first, so "Add" finds the row "Add" even if "Address"
// comes earlier.
const GuiRecorder::Row* GuiRecorder::FindRow(std::string_view row) const {
  for (const Row& one : lastRows_) {
    if (Trimmed(one.text) == row) return &one;
  }
  for (const Row& one : lastRows_) {
    if (one.text.find(row) != std::string::npos) return &one;
  }
  return nullptr;
}

bool GuiRecorder::Click(std::string_view row) {
  for (const Row& one : lastRows_) {
    for (size_t i = 0; i < one.clickables.size(); ++i) {
      // Both vectors are filled in step, so index i is the same element in each.
      if (one.clickableTexts[i] == row) {
        pendingClicks_[one.clickables[i]] = true;
        return true;
      }
    }
  }
  const Row* found = FindRow(row);
  if (!found || found->clickables.empty()) return false;
  pendingClicks_[found->clickables.front()] = true;
  return true;
}

bool GuiRecorder::Type(std::string_view row, std::string text) {
  const Row* found = FindRow(row);
  if (!found || found->texts.empty()) return false;
  pendingTyped_[found->texts.front()] = std::move(text);
  return true;
}

void GuiRecorder::Put(std::string_view piece, bool isBlank) {
  if (piece.empty()) return;
  // Neighbouring pieces get one space between them, but not next to blanks: "a", Space(30), "b" in
  // a group reads "a", two blanks, "b".
  if (!isBlank && !lastWasBlank_ && !current_.text.empty()) current_.text += ' ';
  current_.text += piece;
  lastWasBlank_ = isBlank;
  if (groupDepth_ == 0) EndRow();
}

void GuiRecorder::EndRow() {
  if (!current_.text.empty() || !current_.clickables.empty()) building_.push_back(std::move(current_));
  current_ = {};
  lastWasBlank_ = true;
}

Rect GuiRecorder::Window(int id, Rect rect, std::string_view title, const GuiStyle&,
                         const std::function<void(int)>& content) {
  Put(fmt::format("window {}", title));
  if (content) content(id);
  return rect;
}

void GuiRecorder::Box(Rect, std::string_view text, const GuiStyle&) {
  if (!text.empty()) Put(fmt::format("{{{}}}", text));
}

void GuiRecorder::BeginHorizontal() {
  // Just the outermost group opens and closes a row; nested groups go on writing into it.
  if (groupDepth_++ == 0) EndRow();
}

void GuiRecorder::EndHorizontal() {
  if (groupDepth_ > 0 && --groupDepth_ == 0) EndRow();
}

void GuiRecorder::Space(float pixels) {
  if (groupDepth_ == 0) return;
  // Rounds down: 40 pixels give 2 blanks, and anything under 15 gives none.
  const int blanks = static_cast<int>(pixels / 15);
  if (blanks > 0) Put(std::string(static_cast<size_t>(blanks), ' '), true);
}

void GuiRecorder::Label(std::string_view text, const GuiStyle&, GuiOptions) { Put(text); }

bool GuiRecorder::Button(std::string_view text, const GuiStyle&, GuiOptions) {
  const int id = nextElement_++;
  // The element must be registered before Put, because outside a group Put ends the row and moves
  // current_ away.
  current_.clickables.push_back(id);
  current_.clickableTexts.push_back(fmt::format("[{}]", text));
  Put(current_.clickableTexts.back());
  return clicks_.contains(id);
}

bool GuiRecorder::Toggle(bool value, std::string_view text, const GuiStyle& style, GuiOptions) {
  const int id = nextElement_++;
  current_.clickables.push_back(id);
  // The row already shows the flipped state in the pass that receives the click.
  const bool now = clicks_.contains(id) ? !value : value;
  const std::string_view mark = style.normal ? (now ? "v" : ">") : (now ? "[x]" : "[ ]");
  current_.clickableTexts.push_back(text.empty() ? std::string(mark) : fmt::format("{} {}", mark, text));
  Put(current_.clickableTexts.back());
  return now;
}

std::string GuiRecorder::TextField(std::string_view text, const GuiStyle&, GuiOptions) {
  const int id = nextElement_++;
  current_.texts.push_back(id);
  // The row shows the text passed in, not the typed one. The typed text is returned, and appears a
  // pass later if the caller keeps it.
  Put(fmt::format("<{}>", text));
  const auto typed = typed_.find(id);
  return typed != typed_.end() ? typed->second : std::string(text);
}

std::string GuiRecorder::TextArea(std::string_view text, const GuiStyle&, GuiOptions) {
  const int id = nextElement_++;
  current_.texts.push_back(id);
  Put(fmt::format("<<{}>>", text));
  const auto typed = typed_.find(id);
  return typed != typed_.end() ? typed->second : std::string(text);
}

}  // namespace Engine
