/*
 * Works out a root canvas's scale factor from the display size and sets it on enabling and again
 * before each canvas update.
 */
#include "widgets/graphics/canvas/canvas_scaler.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"

namespace Engine {

float ScaleFactorForScreen(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight) {
  const float byWidth = screenSize.x / referenceResolution.x;
  const float byHeight = screenSize.y / referenceResolution.y;
  // The ends are taken exactly, so that a screen of the reference width gets a canvas of that very width.
  if (matchWidthOrHeight <= 0) return byWidth;
  if (matchWidthOrHeight >= 1) return byHeight;
  // The mean is taken between logarithms, so that double and half cancel out. Factors of 2 by
  // width and 0.5 by height with a match of 0.5 give exp2(0) = 1, where a plain mean would give
  // 1.25.
  return std::exp2(Math::Lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight));
}

void CanvasScaler::HandleScaleWithScreenSize() {
  Canvas* canvas = GetObject().GetComponent<Canvas>();
  // A nested or world-space canvas keeps the scale it has.
  if (!canvas || !canvas->IsRootCanvas() || canvas->GetRenderMode() == RenderMode::WorldSpace) return;
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
  canvas->SetScaleFactor(ScaleFactorForScreen(canvas->RenderingDisplaySize(), referenceResolution, matchWidthOrHeight));
}

void CanvasScaler::OnEnable() {
  // Registered under this component as owner, which is how OnDisable finds the callback again.
  CanvasUpdateRegistry::OnBeforeUpdate().Add([this] { HandleScaleWithScreenSize(); }, this);
  HandleScaleWithScreenSize();
}

void CanvasScaler::OnDisable() { CanvasUpdateRegistry::OnBeforeUpdate().RemoveOwner(this); }

void CanvasScaler::Describe(Fields& f) {
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
  f.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

}  // namespace Engine
