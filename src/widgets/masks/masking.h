#pragma once

#include <optional>

#include "platform/math/rect.h"
#include "platform/objects/object.h"

namespace Engine {

class CanvasRenderer;
class Material;
class RectTransform;
class SceneObject;
class Transform;

/// The object above, whose classic masks reach this one. Null at the top, and for a canvas that sorts by itself.
const SceneObject* MaskingParentOf(const SceneObject& object);

/// Holds one reference to a stencil variant.
class StencilVariant {
 public:
  StencilVariant() = default;
  StencilVariant(const StencilVariant&) = delete;
  StencilVariant& operator=(const StencilVariant&) = delete;

  Material* Get() const;
  /// Takes over a result of RGUIStencilMaterial::Add, or null, and gives the earlier one back. The holder's destroy or
  /// disable hook resets it.
  void Reset(Material* variant = nullptr);

 private:
  Ref<Material> variant_;
};

/// Makes `renderer` that of a stencil mask under `depth` others: it gets the variant that takes the mask's bit back,
/// which `pop` holds. Returns the variant that sets the bit, with a reference for the caller.
Material* SetUpStencilMask(CanvasRenderer& renderer, StencilVariant& pop, Material* material, int depth,
                           bool showMaskGraphic);

/// From the rectangle's first corner to its third, in the local space of `space`, or in the world for null. It has a
/// negative side where the rectangle is mirrored.
Rect CornerToCornerRect(const RectTransform& rect, const Transform* space);

/// The area that nested rectangle masks have in common.
class ClipRegion {
 public:
  /// The padding moves the edges inwards: left, bottom, right, top.
  void Narrow(const Rect& mask, Vector4 padding);
  /// Nothing if the area is empty, or was never narrowed.
  std::optional<Rect> Area() const;

 private:
  bool isBounded_ = false;
  Vector2 min_;
  Vector2 max_;
};

}  // namespace Engine
