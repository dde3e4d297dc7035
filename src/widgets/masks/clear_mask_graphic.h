#pragma once

#include "widgets/graphics/graphic.h"
#include "widgets/masks/masking.h"

namespace Engine {

/// Writes no colour, but clears the stencil where it covers: placed last under a stencil mask, it ends that mask for
/// whatever is drawn after it.
class ClearMaskGraphic : public Graphic, public IMaterialModifier {
  ENGINE_OBJECT(ClearMaskGraphic, Graphic);

 public:
  Material* GetModifiedMaterial(Material* base) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  StencilVariant m_UnmaskMaterial;
};

}  // namespace Engine
