/*
 * Turns the graphic beside a mask into one that sets a stencil bit, and keeps the graphics below
 * in step. GetModifiedMaterial takes the setting and the clearing variant for the current nesting
 * depth. Changes of state reach the graphics by marking their materials dirty, and OnDisable gives
 * both variants back.
 */
#include "widgets/masks/mask.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/rect_transform_utility.h"

namespace Engine {

int Mask::StencilDepthOf(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* above = MaskingParentOf(object); above; above = MaskingParentOf(*above)) {
    const Mask* mask = above->GetComponent<Mask>();
    // A disabled mask sets no bit and must not count: one working mask above a disabled one gives
    // depth 1.
    if (mask && mask->MaskEnabled()) ++depth;
  }
  return depth;
}

bool Mask::MaskEnabled() const {
  const Graphic* graphic = GetObject().GetComponent<Graphic>();
  return IsActiveAndEnabled() && graphic && graphic->IsActiveAndEnabled();
}

void Mask::SetShowMaskGraphic(bool value) {
  if (std::exchange(showMaskGraphic_, value) == value) return;
  if (Graphic* graphic = GetObject().GetComponent<Graphic>()) graphic->SetMaterialDirty();
}

void Mask::NotifyStencilStateChanged() {
  for (Graphic* graphic : GetObject().GetComponentsInChildren<Graphic>()) graphic->SetMaterialDirty();
}

Material* Mask::GetModifiedMaterial(Material* base) {
  CanvasRenderer& renderer = *GetObject().GetOrAddComponent<CanvasRenderer>();
  // The new variant is added before Reset removes the old one. With unchanged settings both are
  // the same material, which therefore isn't destroyed in between.
  maskMaterial_.Reset(SetUpStencilMask(renderer, unmaskMaterial_, base, StencilDepthOf(GetObject()), showMaskGraphic_));
  return maskMaterial_.Get();
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) {
  const RectTransform* rect = GetObject().GetRectTransform();
  return !rect || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

void Mask::OnDisable() {
  if (auto* renderer = GetObject().GetComponent<CanvasRenderer>()) {
    // The renderer drops its pop material first, as giving back the last reference destroys it.
    renderer->SetHasPopInstruction(false);
    renderer->SetPopMaterialCount(0);
  }
  maskMaterial_.Reset();
  unmaskMaterial_.Reset();
  NotifyStencilStateChanged();
}

void Mask::Describe(Fields& f) { f.Field("showMaskGraphic", showMaskGraphic_); }

}  // namespace Engine
