#pragma once

#include "platform/math/color.h"

namespace Engine {

/// What a canvas draws of a vertex.
struct SimpleUIVertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector4 uv0;
  Vector4 uv1;

  constexpr bool operator==(const SimpleUIVertex&) const = default;
};

/// The full interface vertex. Its further channels are working room for mesh modifiers; no mesh stores them.
struct UIVertex : SimpleUIVertex {
  Vector3 normal = Vector3::Back();
  Vector4 tangent{1, 0, 0, -1};
  Vector4 uv2;
  Vector4 uv3;
};

}  // namespace Engine
