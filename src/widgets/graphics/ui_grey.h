#pragma once

#include "platform/objects/component.h"

namespace Engine {

class Material;

/// Greys a branch of a window: every graphic on its object and below, inactive ones too, takes the grey material, and
/// takes its own default back when un-greyed. Effects (interface effects, tagged or on an effect layer) keep theirs.
class UIGrey final : public Component {
  ENGINE_OBJECT(UIGrey, Component);

 public:
  bool GetIsGrey() const { return isGrey_; }
  /// Does nothing for the state it is in, nor for grey without a material.
  void SetIsGrey(bool isGrey, Material* greyMaterial);

 private:
  bool isGrey_ = false;
};

}  // namespace Engine
