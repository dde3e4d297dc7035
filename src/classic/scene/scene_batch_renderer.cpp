/*
 * Passes the lightmap index stored on a merged object to its mesh renderer when the component is
 * enabled, and lists by name the fields that both components carry.
 */
#include "classic/scene/scene_batch_renderer.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/renderer.h"

namespace Quorvel {

void SceneBatchRenderer::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("lightmapIndex", lightmapIndex);
  f.Field("centerPosition", centerPosition);
}

void SceneBatchRenderer::OnEnable() {
  if (lightmapIndex < 0) return;
  // Index 0 counts as a real lightmap and is written; an object without a MeshRenderer is left
  // alone.
  if (auto* renderer = GetObject().GetComponent<MeshRenderer>()) renderer->lightmapIndex = lightmapIndex;
}

void StaticBatchStatistics::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("triangleCount", triangleCount);
  f.Field("oldRendererCount", oldRendererCount);
  f.Field("batchRendererCount", batchRendererCount);
  f.Field("pbrTriangleCount", pbrTriangleCount);
  f.Field("pbrOldRendererCount", pbrOldRendererCount);
  f.Field("pbrBatchRendererCount", pbrBatchRendererCount);
}

}  // namespace Quorvel
