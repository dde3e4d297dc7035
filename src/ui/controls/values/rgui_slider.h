#pragma once

#include "ui/controls/rgui_selectable.h"
#include "widgets/controls/logic/values/slider_logic.h"

namespace Quorvel {

class RGUIImage;

struct SliderItem {
  bool interactable = true;
  LinkId fillRect = kNoLink;
  LinkId handleRect = kNoLink;
  SliderSettings settings{.maxValue = 1};
  float value = 0;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The slider of entity windows. However often its value changes, it moves its fill and handle once a frame.
class RGUISlider : public RGUISelectable, public SliderLogic {
  ENGINE_OBJECT(RGUISlider, RGUISelectable);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnUpdate() override;
  void OnControlLayout() override { ExcuteUpdateVirtualsShow(); }

  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerDown(PointerEvent& event) override;
  void OnInitializePotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnDrag(PointerEvent& event) override;

 private:
  void OnValueStored() override;
  bool TryFillImage(float amount) override;

  LinkId fillRectLinkId_ = kNoLink;
  LinkId handleRectLinkId_ = kNoLink;
  Ref<RGUIImage> fillImage_;
};

}  // namespace Quorvel
