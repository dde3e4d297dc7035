#pragma once

#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

/// Stored, but with no fields.
struct UIBlockItem {
  void Describe(RecordFields&) {}
};

/// A graphic that draws nothing and catches the pointer over its whole rectangle.
class RGUIUIBlock : public RGUIGraphic {
  ENGINE_OBJECT(RGUIUIBlock, RGUIGraphic);

 public:
  void OnAwakeInNodeTree() override {
    Super::OnAwakeInNodeTree();
    SetRaycastTarget(true);
  }
};

}  // namespace Quorvel
