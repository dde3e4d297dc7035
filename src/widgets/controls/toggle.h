#pragma once

#include "widgets/controls/logic/values/toggle_logic.h"
#include "widgets/controls/selectable.h"

namespace Engine {

/// The classic toggle group. It makes its state valid on its first frame after each enabling.
class ToggleGroup : public Behaviour, public ToggleGroupLogic {
  ENGINE_OBJECT(ToggleGroup, Behaviour);

 public:
  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsGroupLive() const override;
};

/// The classic toggle. Its check mark shows only while it is on.
class Toggle : public Selectable, public ToggleLogic {
  ENGINE_OBJECT(Toggle, Selectable);

 public:
  ToggleGroup* Group() const { return Cast<ToggleGroup>(group_.Owner()); }
  Graphic* CheckMark() const;
  void SetCheckMark(Graphic* graphic);

  EventKinds HandledEvents() const override { return kClickableEvents; }
  void OnPointerClick(PointerEvent& event) override;
  void OnSubmit(BaseEvent& event) override;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsToggleLive() const override;
  void OnStateSet() override;

  Ref<Graphic> graphic_;
};

}  // namespace Engine
