#pragma once

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

/// For looking round a scene. While the pointer is held, it turns the object and W, A, S and D (or a second finger)
/// move it. Left shift speeds it up more and more; the space bar keeps its height.
class FlyCamera : public Behaviour {
  ENGINE_OBJECT(FlyCamera, Behaviour);

 public:
  void Describe(Fields& f) override;

  float mainSpeed = 100;
  /// The speed gained in each second of shift, and its limit.
  float shiftAdd = 250;
  float maxShift = 1000;
  /// Degrees for each pixel.
  float camSens = 0.25f;

 private:
  void OnUpdate() override;
  Vector3 Velocity();

  Vector2 lastMouse_{255, 255};
  float totalRun_ = 1;
};

/// Scenes may carry it; it does nothing.
class SRPBatcherProfiler : public Component {
  ENGINE_OBJECT(SRPBatcherProfiler, Component);
};

}  // namespace Quorvel
