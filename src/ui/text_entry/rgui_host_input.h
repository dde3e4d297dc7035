#pragma once

#include <optional>

#include "entity/components/rgui_com.h"
#include "platform/input/events/events.h"
#include "platform/objects/loop/routine.h"

// Two components that sit beside an input field and hand it to the host's own text entry.
namespace Quorvel {

class RGUIInputField;

/// Shows the mini-game host's keyboard for the field when it is clicked. On the web host it adds an RGUIWebGLInput.
class RGUIWXInputField : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIWXInputField, RGUICom);

 public:
  void Release() override { input_ = nullptr; }
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDestroyInNodeTree() override { HideKeyboard(); }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick, EventKind::PointerExit}; }
  void OnPointerClick(PointerEvent&) override;
  void OnPointerExit(PointerEvent&) override;

 private:
  void HideKeyboard();

  Ref<RGUIInputField> input_;
};

/// Mirrors the focused field with a text element of the host page, so that the browser's own text entry edits it.
/// It switches itself off when it awakes, and works only while a host build keeps it enabled.
class RGUIWebGLInput : public RGUICom {
  ENGINE_OBJECT(RGUIWebGLInput, RGUICom);

 public:
  /// The page element that holds the game's canvas.
  static inline std::string CanvasId = "game-container";

  void Release() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { EndEditing(); }
  void OnUpdate() override;

 private:
  /// The page may name an element that is gone.
  template <auto Handler, class... Args>
  static void FromPage(int id, Args... args);

  Rect ScreenRect() const;
  void CreateElement();
  void ExchangeSelection();
  void EndEditing();

  void OnValueChange(const std::string& value);
  void OnEditEnd(const std::string& value);
  void OnBlur();
  void OnTab(int direction);
  Routine EndEditingUnlessBlocked();

  Ref<RGUIInputField> input_;
  std::optional<int> id_;
  /// The window lost the focus, so the element's blur that follows does not end the editing.
  bool blurBlock_ = false;
  /// The page changed the text, so its selection is the newer one.
  bool isUseHtml5InputSelect_ = false;
  std::pair<int, int> sentSelection_{-1, -1};
  RoutineHost routines_;
};

}  // namespace Quorvel
