#pragma once

#include "entity/components/rgui_com.h"
#include "entity/nodes/rgui_runners.h"

namespace Quorvel {

/// A component that gets `OnUpdate` from its enabling to its disabling.
class RGUIUpdating : public RGUICom {
  ENGINE_OBJECT(RGUIUpdating, RGUICom);

 public:
  void OnEnableInNodeTree() override { RGUIRunners::AddUpdate(this); }
  void OnDisableInNodeTree() override { RGUIRunners::RemoveUpdate(this); }
};

}  // namespace Quorvel
