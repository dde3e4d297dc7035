/*
 * Stores the shadow's style, asks for a new mesh only when the style really changes, and describes
 * its three fields.
 */
#include "widgets/graphics/shadow.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void Shadow::SetStyle(const ShadowStyle& value) {
  if (std::exchange(style, value) != value) SetGraphicDirty();
}

void Shadow::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("effectColor", style.effectColor);
  f.Field("effectDistance", style.effectDistance);
  f.Field("useGraphicAlpha", style.useGraphicAlpha);
}

}  // namespace Engine
