#pragma once

#include <array>

#include "platform/math/color.h"
#include "platform/objects/behaviour.h"
#include "widgets/controls/logic/control_logic.h"

namespace Engine {

class Graphic;
class Sprite;
class Tween;

/// The base of the classic controls: whether one reacts, and how it shows the pointer's state on its target graphic.
class Selectable : public Behaviour, public EventHandler {
  ENGINE_OBJECT(Selectable, Behaviour);

 public:
  /// `Animation` leaves the look to whoever overrides `DoStateTransition`.
  enum class Transition : uint8_t { None, ColorTint, SpriteSwap, Animation };
  enum class State : uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

  /// The look of one state under each of the transitions.
  struct Look {
    Color tint = Color::White();
    Ref<Sprite> sprite;

    void Describe(Fields& f);
  };

  /// Its own flag, whatever the canvas groups say.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  /// Its own flag and the canvas groups together.
  virtual bool IsInteractable() const;

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition transition);
  /// By default the graphic of its own object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  const Look& GetLook(State state) const { return looks_.at(size_t(state)); }
  void SetLook(State state, const Look& look);
  State CurrentState() const;

  /// Makes it the event system's selected object.
  virtual void Select();

  EventKinds HandledEvents() const override { return kSelectableEvents; }
  void OnPointerEnter(PointerEvent&) override { SetFlag(isPointerInside_, true); }
  void OnPointerExit(PointerEvent&) override { SetFlag(isPointerInside_, false); }
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnSelect(BaseEvent&) override { SetFlag(isSelected_, true); }
  void OnDeselect(BaseEvent&) override { SetFlag(isSelected_, false); }

  void Describe(Fields& f) override;
  void OnCanvasGroupChanged() override;

  /// Seconds that a change of tint takes.
  float fadeDuration = 0.1f;

 protected:
  /// Active, enabled and interactable.
  bool MayReact() const;
  /// The same, for the left button only.
  bool MayReactTo(const PointerEvent& event) const { return event.button == MouseButton::Left && MayReact(); }

  /// Shows a state that the control has just entered.
  virtual void DoStateTransition(State state, bool instant);

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override { OnCanvasGroupChanged(); }

 private:
  void SetFlag(bool& flag, bool value);
  void RefreshState();
  /// Wraps a change of what the look is made from.
  void Restyle(const std::function<void()>& change);
  void ShowLook(const Look& look, bool instant);

  Transition transition_ = Transition::ColorTint;
  Ref<Graphic> targetGraphic_;
  std::array<Look, 5> looks_{{{Color::White()},
                              {{0.96f, 0.96f, 0.96f}},
                              {{0.78f, 0.78f, 0.78f}},
                              {{0.96f, 0.96f, 0.96f}},
                              {{0.78f, 0.78f, 0.78f, 0.5f}}}};
  Ref<Tween> tinting_;
  State shownState_ = State::Normal;
  bool interactable_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool isSelected_ = false;
  bool awaitsGroupRefresh_ = false;
};

}  // namespace Engine
