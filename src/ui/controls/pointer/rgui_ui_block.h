#pragma once

#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

class ClassicNode;

/// Stored, but with no fields.
struct UIBlockItem {
  void Describe(RecordFields&) {}
  void ToClassic(ClassicNode& node) const;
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
