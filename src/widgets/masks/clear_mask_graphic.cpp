/*
 * Draws with a stencil variant of the base material, held for as long as the graphic is enabled.
 */
#include "widgets/masks/clear_mask_graphic.h"

#include "widgets/masks/stencil_material.h"

namespace Engine {

Material* ClearMaskGraphic::GetModifiedMaterial(Material* base) {
  const StencilSettings unmask{
      .stencilId = 1, .operation = StencilOp::Zero, .compareFunction = CompareFunction::Always, .colorMask = 0};
  // The new variant is obtained before Reset gives up the previous one.
  m_UnmaskMaterial.Reset(RGUIStencilMaterial::Add(base, unmask));
  return m_UnmaskMaterial.Get();
}

void ClearMaskGraphic::OnDisable() {
  Super::OnDisable();
  m_UnmaskMaterial.Reset();
}

void ClearMaskGraphic::OnDestroy() {
  Super::OnDestroy();
  m_UnmaskMaterial.Reset();
}

}  // namespace Engine
