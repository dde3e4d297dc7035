#pragma once

#include <vector>

#include "platform/graphics/scene/trail_renderer.h"

namespace Quorvel {

using Engine::TrailRenderer;

/// Lists the trails of an attached object, each with where it last was, for the scripts and the effects that look after
/// them; it does nothing by itself. An attached object adds it when it has trails.
class TrailRendererController final : public Component {
  ENGINE_OBJECT(TrailRendererController, Component);

 public:
  struct TrailRendererItem {
    void Describe(Fields& f);

    Ref<TrailRenderer> renderer;
    Vector3 lastPosition;
  };

  void Describe(Fields& f) override;

  std::vector<TrailRendererItem> trailRendererList;
};

}  // namespace Quorvel
