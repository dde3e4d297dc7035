#pragma once

#include "platform/objects/callbacks/listeners.h"
#include "ui/controls/rgui_selectable.h"

namespace Quorvel {

struct ButtonItem {
  bool interactable = true;

  void Describe(RecordFields& f) { f.Field("interactable", interactable); }
  void ToClassic(ClassicNode& node) const;
};

/// Calls its listeners on a left click or a submit.
class RGUIButton : public RGUISelectable {
  ENGINE_OBJECT(RGUIButton, RGUISelectable);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Calls the listeners, if the button is active, enabled and interactable right now.
  void Press();

  void AddListener(std::function<void()> callback) { onClickEvent_.Add(std::move(callback)); }
  /// Both of these replace all listeners by this one.
  void SetClickListener(std::function<void()> callback);
  void AddClickListener(std::function<void()> callback) { SetClickListener(std::move(callback)); }

  void Release() override;
  void ReadInPool(int index) override { interactable = Record<ButtonItem>(index).interactable; }

  EventKinds HandledEvents() const override { return kClickableEvents; }
  void OnPointerClick(PointerEvent& event) override;
  void OnSubmit(BaseEvent&) override { Press(); }

 private:
  Listeners<> onClickEvent_;
};

}  // namespace Quorvel
