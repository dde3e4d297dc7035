#pragma once

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class Canvas;

/// The scale factor at which a screen shows the reference resolution's width (match 0), its height (match 1) or a
/// geometric mean of the two.
float ScaleFactorForScreen(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight);

/// Keeps the scale factor of the root canvas beside it in step with the screen.
class CanvasScaler : public Behaviour {
  ENGINE_OBJECT(CanvasScaler, Behaviour);

 public:
  // The settings take effect before the canvases next draw.
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  /// Applies them now.
  void HandleScaleWithScreenSize();

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
