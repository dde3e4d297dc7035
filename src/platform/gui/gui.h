#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/devices/key_code.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

/// A small picture that a style can show behind its element. Rows run from the bottom up.
struct GuiImage {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
  /// Whatever the back end keeps for it, such as a texture.
  mutable std::shared_ptr<void> backendData;

  GuiImage(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  Color& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Color& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

enum class GuiAlignment : uint8_t { UpperLeft, MiddleLeft, MiddleCenter };

/// How an element looks. Zero sizes leave the back end's defaults.
struct GuiStyle {
  GuiStyle() = default;

  int fontSize = 0;
  Color textColor = Color::White();
  GuiAlignment alignment = GuiAlignment::MiddleCenter;
  /// The background while off, and while on (a toggle that is set). None draws no background.
  std::shared_ptr<const GuiImage> normal;
  std::shared_ptr<const GuiImage> onNormal;
  float fixedWidth = 0;
  float fixedHeight = 0;
};

/// The styles that elements take when the caller names none.
struct GuiSkin {
  GuiStyle box;
  GuiStyle window;
  GuiStyle button;
  GuiStyle label;
  GuiStyle textField;
  GuiStyle toggle;
};

/// Sizes asked for by the caller; zero lets the layout decide.
struct GuiOptions {
  float width = 0;
  float height = 0;
  /// A text field takes the keys from the next pass on, as if it had been clicked.
  bool takeFocus = false;
};

enum class GuiEventType : uint8_t { Layout, Repaint, Input, Used };

/// The event that the current pass handles.
struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  /// The key pressed in this event, if any.
  KeyCode keyCode = KeyCode::None;

  /// Tells later elements and passes that the event has been dealt with.
  void Use() { type = GuiEventType::Used; }
};

/// What draws the elements: a real one over the graphics device, or a recorder for tests. Positions are screen pixels
/// with the origin at the top left. Elements inside a layout area or group are placed one after another.
class GuiBackend {
 public:
  virtual ~GuiBackend() = default;

  virtual Vector2 ScreenSize() const = 0;
  /// A movable window; `content` draws inside it with the window's id. Answers where the window now is.
  virtual Rect Window(int id, Rect rect, std::string_view title, const GuiStyle& style,
                      const std::function<void(int)>& content) = 0;
  /// Inside a window's content: the part of it, in window coordinates, by which it can be dragged.
  virtual void DragWindow(Rect handle) = 0;
  virtual void Box(Rect rect, std::string_view text, const GuiStyle& style) = 0;
  virtual void BeginArea(Rect rect) = 0;
  virtual void EndArea() = 0;
  virtual void BeginHorizontal() = 0;
  virtual void EndHorizontal() = 0;
  virtual void Space(float pixels) = 0;
  virtual Vector2 BeginScrollView(Vector2 position) = 0;
  virtual void EndScrollView() = 0;
  virtual void Label(std::string_view text, const GuiStyle& style, GuiOptions options) = 0;
  virtual bool Button(std::string_view text, const GuiStyle& style, GuiOptions options) = 0;
  virtual bool Toggle(bool value, std::string_view text, const GuiStyle& style, GuiOptions options) = 0;
  /// Both answer the text as it is after this pass's typing.
  virtual std::string TextField(std::string_view text, const GuiStyle& style, GuiOptions options) = 0;
  virtual std::string TextArea(std::string_view text, const GuiStyle& style, GuiOptions options) = 0;
};

/// The immediate-mode GUI: whoever listens to OnGui draws in every pass, through these calls. Main thread only.
///
/// Opened areas, groups and scroll views are counted, so that a pass that ends in an exception can close what it
/// left open (CloseTo) and the next pass starts from a clean state.
class Gui {
 public:
  static Listeners<>& OnGui();
  /// Runs one pass of every listener with this back end and event, then closes whatever was left open.
  static void RunPass(GuiBackend& backend, GuiEvent event);
  static bool IsInPass() { return backend_ != nullptr; }
  /// Whether the last pass drew a window or a box over this point, in screen pixels from the top left. A press there
  /// belongs to the GUI alone: the game under it must not take it for a tap.
  static bool Covers(Vector2 point);

  static GuiSkin& Skin();
  static GuiEvent& CurrentEvent() { return event_; }
  static Vector2 ScreenSize();

  static Rect Window(int id, Rect rect, std::string_view title, const GuiStyle& style,
                     const std::function<void(int)>& content);
  static void DragWindow(Rect handle);
  static void Box(Rect rect, std::string_view text, const GuiStyle& style);
  static void BeginArea(Rect rect);
  static void EndArea();
  static void BeginHorizontal();
  static void EndHorizontal();
  static void Space(float pixels);
  static Vector2 BeginScrollView(Vector2 position);
  static void EndScrollView();
  static void Label(std::string_view text, GuiOptions options = {});
  static void Label(std::string_view text, const GuiStyle& style, GuiOptions options = {});
  static bool Button(std::string_view text, GuiOptions options = {});
  static bool Button(std::string_view text, const GuiStyle& style, GuiOptions options = {});
  static bool Toggle(bool value, std::string_view text, GuiOptions options = {});
  static bool Toggle(bool value, std::string_view text, const GuiStyle& style, GuiOptions options = {});
  static std::string TextField(std::string_view text, GuiOptions options = {});
  static std::string TextArea(std::string_view text, GuiOptions options = {});

  /// How many areas, groups and scroll views are open.
  static size_t OpenDepth() { return open_.size(); }
  /// Ends the innermost ones until only `depth` stay open.
  static void CloseTo(size_t depth);

 private:
  enum class Open : uint8_t { Area, Horizontal, Scroll };

  static GuiBackend& Backend();
  static void Close(Open kind);

  static inline GuiBackend* backend_ = nullptr;
  static inline GuiEvent event_;
  static inline std::vector<Open> open_;
  /// What the pass under way has drawn so far, and what the last whole pass drew.
  static inline std::vector<Rect> drawing_;
  static inline std::vector<Rect> drawn_;
};

}  // namespace Engine
