/*
 * Describes the trail list and each entry's renderer and position by name, after the base
 * component's own fields.
 */
#include "classic/actors/trail_renderer_controller.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void TrailRendererController::TrailRendererItem::Describe(Fields& f) {
  f.Field("renderer", renderer);
  f.Field("lastPosition", lastPosition);
}

void TrailRendererController::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("trailRendererList", trailRendererList);
}

}  // namespace Quorvel
