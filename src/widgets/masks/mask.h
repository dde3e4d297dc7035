#pragma once

#include "widgets/graphics/graphic.h"

namespace Engine {

/// Limits the classic graphics below it to the shape of the graphic beside it, through the stencil buffer.
class Mask final : public Behaviour, public IMaterialModifier, public ICanvasRaycastFilter {
  ENGINE_OBJECT(Mask, Behaviour);

 public:
  /// How many working masks lie above an object, up to the canvas that it sorts with.
  static int StencilDepthOf(const SceneObject& object);

  /// It works only while it and its graphic are enabled.
  bool MaskEnabled() const;
  /// Otherwise the graphic only writes the stencil.
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value);
  /// Has the graphics on and below it take their stencil variants afresh.
  void NotifyStencilStateChanged();

  Material* GetModifiedMaterial(Material* base) override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) override;
  void Describe(Fields& f) override;

 private:
  void OnEnable() override { NotifyStencilStateChanged(); }
  void OnDisable() override;

  bool showMaskGraphic_ = true;
  StencilVariant maskMaterial_;
  StencilVariant unmaskMaterial_;
};

}  // namespace Engine
