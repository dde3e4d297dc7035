#pragma once

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

using Engine::Behaviour;
using Engine::Fields;

/// What the scene tool leaves on a merged renderer of a classic scene: its lightmap and where the culling measures
/// from.
class SceneBatchRenderer final : public Behaviour {
  ENGINE_OBJECT(SceneBatchRenderer, Behaviour);

 public:
  void Describe(Fields& f) override;

  /// Below 0 leaves the renderer's own.
  int32_t lightmapIndex = -1;
  Vector3 centerPosition;

 private:
  void OnEnable() override;
};

/// A mark of the scene tool; nothing reads it at run time.
class SceneStaticBatchRenderer final : public Behaviour {
  ENGINE_OBJECT(SceneStaticBatchRenderer, Behaviour);
};

/// The scene tool's counts of what it merged; nothing reads them at run time.
class StaticBatchStatistics final : public Behaviour {
  ENGINE_OBJECT(StaticBatchStatistics, Behaviour);

 public:
  void Describe(Fields& f) override;

  int32_t triangleCount = 0;
  int32_t oldRendererCount = 0;
  int32_t batchRendererCount = 0;
  int32_t pbrTriangleCount = 0;
  int32_t pbrOldRendererCount = 0;
  int32_t pbrBatchRendererCount = 0;
};

}  // namespace Quorvel
