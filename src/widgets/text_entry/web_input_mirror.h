#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/math/rect.h"
#include "platform/objects/loop/routine.h"

namespace Engine {
class Camera;
}

namespace Quorvel {

class IInputField;

/// Mirrors a focused input field with a text element of the host page, so that the browser's own text entry (layouts,
/// input methods, phone keyboards) edits it. The entity and the classic component that do this share it, each over an
/// adapter of its own field. Main thread only.
class WebInputMirror {
 public:
  /// The page element that holds the game's canvas.
  static inline std::string CanvasId = "game-container";

  WebInputMirror(const WebInputMirror&) = delete;
  WebInputMirror& operator=(const WebInputMirror&) = delete;

 protected:
  WebInputMirror() = default;
  /// Leaves the page and the tab order; the field may be gone already, so it is not touched.
  ~WebInputMirror();

  /// Readies the page once a process, and takes the field that it mirrors (none is allowed).
  void AwakeMirror(IInputField* input);
  void EnableMirror();
  void DisableMirror();
  void UpdateMirror();
  /// Removes the page's element and stops the field's editing.
  void EndEditing();
  /// Back to the state of a new one, for the next life of a pooled component.
  void ResetMirror();

  /// The camera through which the field's canvas is seen; none for an overlay.
  virtual const Engine::Camera* EventCamera() const = 0;

 private:
  /// The page may name an element that is gone.
  template <auto Handler, class... Args>
  static void FromPage(int id, Args... args);

  Engine::Rect ScreenRect() const;
  void CreateElement();
  void ExchangeSelection();
  void LeavePage();

  void OnValueChange(const std::string& value);
  void OnEditEnd(const std::string& value);
  void OnBlur();
  void OnTab(int direction);
  Engine::Routine EndEditingUnlessBlocked();

  IInputField* input_ = nullptr;
  std::optional<int> id_;
  /// The window lost the focus, so the element's blur that follows does not end the editing.
  bool blurBlock_ = false;
  std::pair<int, int> sentSelection_{-1, -1};
  Engine::RoutineHost routines_;
};

}  // namespace Quorvel
