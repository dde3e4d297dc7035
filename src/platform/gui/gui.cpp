/*
 * Forwards immediate-mode GUI calls to the back end of the pass under way. RunPass sets the back
 * end and event, invokes the listeners, closes what they left open and restores the previous
 * state, so passes can nest. Begin calls push onto a shared stack that the end calls must pop in
 * reverse order. Windows and boxes also leave their rectangles behind, from which Covers answers
 * between passes.
 */
#include "platform/gui/gui.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

Listeners<>& Gui::OnGui() {
  // Allocated once and not deleted, so the list stays usable while other static objects are being
  // destroyed.
  static auto* listeners = new Listeners<>;
  return *listeners;
}

void Gui::RunPass(GuiBackend& backend, GuiEvent event) {
  GuiBackend* const outer = std::exchange(backend_, &backend);
  const GuiEvent outerEvent = std::exchange(event_, event);
  // A nested pass closes only what was opened above this depth: if the outer pass has 2 groups
  // open, those 2 stay open.
  const size_t depth = open_.size();
  if (!outer) drawing_.clear();
  OnGui().InvokeGuarded();
  // Must come before the back end is restored, because closing a group calls the back end that
  // opened it.
  CloseTo(depth);
  event_ = outerEvent;
  backend_ = outer;
  // Swapped only when the outermost pass ends, so Covers sees a complete set even during a pass.
  // Rectangles from nested passes are part of that set.
  if (!outer) std::swap(drawing_, drawn_);
}

bool Gui::Covers(Vector2 point) {
  // Without listeners no pass runs, and what the last one drew is gone from the screen.
  if (OnGui().Empty()) return false;
  return std::ranges::any_of(drawn_, [point](const Rect& rect) { return rect.Contains(point); });
}

GuiSkin& Gui::Skin() {
  // Built on first use and then shared: changes made through the returned reference affect all
  // later elements that use the skin. Styles not set here keep GuiStyle's defaults, such as
  // centred text for buttons.
  static GuiSkin skin = [] {
    GuiSkin made;
    made.box.normal = std::make_shared<GuiImage>(2, 2, Color{0.2f, 0.2f, 0.2f, 0.9f});
    made.window.normal = std::make_shared<GuiImage>(2, 2, Color{0.15f, 0.15f, 0.15f, 0.95f});
    made.window.alignment = GuiAlignment::UpperLeft;
    made.button.normal = std::make_shared<GuiImage>(2, 2, Color{0.45f, 0.45f, 0.45f, 1});
    made.label.alignment = GuiAlignment::MiddleLeft;
    made.textField.normal = std::make_shared<GuiImage>(2, 2, Color{0.1f, 0.1f, 0.1f, 1});
    made.textField.alignment = GuiAlignment::MiddleLeft;
    made.toggle.alignment = GuiAlignment::MiddleLeft;
    return made;
  }();
  return skin;
}

GuiBackend& Gui::Backend() {
  if (!backend_) throw std::logic_error("[Gui] drawing outside a GUI pass");
  return *backend_;
}

Vector2 Gui::ScreenSize() { return Backend().ScreenSize(); }

Rect Gui::Window(int id, Rect rect, std::string_view title, const GuiStyle& style,
                 const std::function<void(int)>& content) {
  const Rect placed = Backend().Window(id, rect, title, style, content);
  // The answered place is recorded, not the requested one, since the window may have been dragged.
  drawing_.push_back(placed);
  return placed;
}
void Gui::DragWindow(Rect handle) { Backend().DragWindow(handle); }
void Gui::Box(Rect rect, std::string_view text, const GuiStyle& style) {
  Backend().Box(rect, text, style);
  drawing_.push_back(rect);
}

void Gui::BeginArea(Rect rect) {
  Backend().BeginArea(rect);
  // Pushed after the back end call, so a begin that throws leaves nothing to close.
  open_.push_back(Open::Area);
}
void Gui::EndArea() { Close(Open::Area); }
void Gui::BeginHorizontal() {
  Backend().BeginHorizontal();
  open_.push_back(Open::Horizontal);
}
void Gui::EndHorizontal() { Close(Open::Horizontal); }
void Gui::Space(float pixels) { Backend().Space(pixels); }
Vector2 Gui::BeginScrollView(Vector2 position) {
  const Vector2 now = Backend().BeginScrollView(position);
  open_.push_back(Open::Scroll);
  return now;
}
void Gui::EndScrollView() { Close(Open::Scroll); }

void Gui::Close(Open kind) {
  // Only the innermost group can be ended: BeginArea, BeginHorizontal, EndArea throws, as
  // Horizontal is on top.
  if (open_.empty() || open_.back() != kind) throw std::logic_error("[Gui] an end without its begin");
  // Popped before the back end is called, so an end that throws is not tried again by CloseTo.
  open_.pop_back();
  switch (kind) {
    case Open::Area: return Backend().EndArea();
    case Open::Horizontal: return Backend().EndHorizontal();
    case Open::Scroll: return Backend().EndScrollView();
  }
}

// Closes each group as its own kind, innermost first, so the mismatch check in Close does not
// fire. A depth at or above the current one does nothing.
void Gui::CloseTo(size_t depth) {
  while (open_.size() > depth) Close(open_.back());
}

void Gui::Label(std::string_view text, GuiOptions options) { Label(text, Skin().label, options); }
void Gui::Label(std::string_view text, const GuiStyle& style, GuiOptions options) {
  Backend().Label(text, style, options);
}
bool Gui::Button(std::string_view text, GuiOptions options) { return Button(text, Skin().button, options); }
bool Gui::Button(std::string_view text, const GuiStyle& style, GuiOptions options) {
  return Backend().Button(text, style, options);
}
bool Gui::Toggle(bool value, std::string_view text, GuiOptions options) {
  return Toggle(value, text, Skin().toggle, options);
}
bool Gui::Toggle(bool value, std::string_view text, const GuiStyle& style, GuiOptions options) {
  return Backend().Toggle(value, text, style, options);
}
std::string Gui::TextField(std::string_view text, GuiOptions options) {
  return Backend().TextField(text, Skin().textField, options);
}
std::string Gui::TextArea(std::string_view text, GuiOptions options) {
  // Text areas share the text field's style, so a change to that style alters both.
  return Backend().TextArea(text, Skin().textField, options);
}

}  // namespace Engine
