#pragma once

#include "platform/graphics/device/render_state.h"

namespace Engine {

class Material;

struct StencilSettings {
  int stencilId = 0;
  StencilOp operation = StencilOp::Keep;
  CompareFunction compareFunction = CompareFunction::Always;
  uint8_t colorMask = ColorWriteMask::All;
  int readMask = 255;
  int writeMask = 255;

  // Each level of nested masks owns one bit of the stencil buffer, so eight levels work. `depth` counts the masks
  // above.
  /// For a mask's graphic, which sets its bit where all outer bits are set.
  static StencilSettings Push(int depth, bool showMaskGraphic);
  /// For that graphic once more after its children, to take the bit back.
  static StencilSettings Pop(int depth);
  /// For a graphic that draws only where every mask above it has set its bit.
  static StencilSettings Masked(int depth);

  bool operator==(const StencilSettings&) const = default;
};

/// Shares the stencil variants of materials among classic and entity graphics. Main thread only.
class RGUIStencilMaterial {
 public:
  /// Takes a reference to the variant. Gives `baseMat` itself where the settings change nothing, and with a warning
  /// where its shader has no stencil properties.
  static Material* Add(Material* baseMat, const StencilSettings& settings);
  /// Gives a reference back; the last one destroys the variant. Anything that is no variant is ignored.
  static void Remove(Material* customMat);
  static void ClearAll();
};

}  // namespace Engine
