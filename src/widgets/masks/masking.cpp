#include "widgets/masks/masking.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/material.h"
#include "widgets/masks/stencil_material.h"

namespace Engine {

const SceneObject* MaskingParentOf(const SceneObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  const Transform* parent = object.GetTransform().Parent();
  return parent && !(canvas && canvas->OverrideSorting()) ? &parent->GetObject() : nullptr;
}

Material* StencilVariant::Get() const { return variant_.Get(); }

void StencilVariant::Reset(Material* variant) { RGUIStencilMaterial::Remove(std::exchange(variant_, variant).Get()); }

Material* SetUpStencilMask(CanvasRenderer& renderer, StencilVariant& pop, Material* material, int depth,
                           bool showMaskGraphic) {
  pop.Reset(RGUIStencilMaterial::Add(material, StencilSettings::Pop(depth)));
  // The outermost mask pops too, or the children of a later mask would show inside its area. A material that cannot
  // mask has no bit to take back, and would only be drawn over the children.
  renderer.SetHasPopInstruction(pop.Get() != material);
  renderer.SetPopMaterialCount(1);
  renderer.SetPopMaterial(pop.Get());
  return RGUIStencilMaterial::Add(material, StencilSettings::Push(depth, showMaskGraphic));
}

Rect CornerToCornerRect(const RectTransform& rect, const Transform* space) {
  // Only the first and the third corner count.
  const auto local = rect.LocalCorners();
  const Matrix4x4& toWorld = rect.LocalToWorld();
  const std::array corners{toWorld.MultiplyPointAffine(local[0]), Vector3{}, toWorld.MultiplyPointAffine(local[2])};
  if (!space) return Rect::MinMax(corners[0].XY(), corners[2].XY());
  // Masks ask for the same canvas every frame, and inverting its matrix is most of the work.
  struct Inverted {
    Handle space;
    uint32_t worldVersion = 0;
    Matrix4x4 toSpace;
  };
  static Inverted last;
  if (const uint32_t version = space->WorldVersion();
      last.space != space->GetHandle() || last.worldVersion != version) {
    last = {space->GetHandle(), version, space->WorldToLocal()};
  }
  const Matrix4x4& toSpace = last.toSpace;
  return Rect::MinMax(toSpace.MultiplyPointAffine(corners[0]).XY(), toSpace.MultiplyPointAffine(corners[2]).XY());
}

void ClipRegion::Narrow(const Rect& mask, Vector4 padding) {
  const Vector2 min = mask.Min() + padding.XY();
  const Vector2 max = mask.Max() - Vector2{padding.z, padding.w};
  min_ = isBounded_ ? Max(min_, min) : min;
  max_ = isBounded_ ? Min(max_, max) : max;
  isBounded_ = true;
}

std::optional<Rect> ClipRegion::Area() const {
  return min_.x < max_.x && min_.y < max_.y ? std::optional(Rect::MinMax(min_, max_)) : std::nullopt;
}

}  // namespace Engine
