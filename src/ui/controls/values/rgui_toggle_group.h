#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/controls/logic/values/toggle_logic.h"

namespace Quorvel {

struct ToggleGroupItem {
  static constexpr std::string_view kPoolName = "RGUIToggleGroupDatas";

  bool needDefaultSelectNotify = false;
  bool allowSwitchOff = false;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// What either group takes from the record.
  void ApplyTo(ToggleGroupLogic& group) const;
};

/// Makes its toggles alternatives. After each enabling it makes their state valid once, before the canvases draw.
class RGUIToggleGroup : public RGUICom, public ToggleGroupLogic {
  ENGINE_OBJECT(RGUIToggleGroup, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Off, the toggles are left as they are at enabling.
  void SetIsAutoSelect(bool value) { isUseAutoSelect_ = value; }

  void Release() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnPreWillRenderCanvases() override;

 private:
  bool IsGroupLive() const override { return IsActiveAndEnabled(); }

  bool isUseAutoSelect_ = true;
};

}  // namespace Quorvel
