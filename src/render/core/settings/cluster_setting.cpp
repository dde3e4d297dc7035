/*
 * Passes the cluster settings to Fields by name and keeps the two size limits in step when the
 * settings are marked dirty.
 */
#include "render/core/settings/cluster_setting.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void ClusterSetting::SizeSetting::Describe(Fields& f) {
  f.Field("nearDistance", nearDistance);
  f.Field("nearSize", nearSize);
  f.Field("farDistance", farDistance);
  f.Field("farSize", farSize);
}

void ClusterSetting::CullingSizeSetting::Describe(Fields& f) {
  f.Field("useSizeCulling", useSizeCulling);
  f.Field("sizeSetting", sizeSetting);
}

void ClusterSetting::EarlyZSetting::Describe(Fields& f) {
  f.Field("useEarlyZ", useEarlyZ);
  f.Field("includeAlphaTest", includeAlphaTest);
  f.Field("useSizeCulling", useSizeCulling);
  f.Field("sizeSetting", sizeSetting);
}

// The flag isDirty is left out, as it is state of the running program and not a setting.
void ClusterSetting::Describe(Fields& f) {
  f.Field("useCluster", useCluster);
  f.Field("cullingShader", cullingShader);
  f.Field("useTriangleCulling", useTriangleCulling);
  f.Field("triangleCullingShader", triangleCullingShader);
  f.Field("cullingSize", cullingSize);
  f.Field("earlyZ", earlyZ);
}

void ClusterSetting::MarkDirty() {
  isDirty = true;
  if (!cullingSize.useSizeCulling || !earlyZ.useSizeCulling) return;
  const SizeSetting& culling = cullingSize.sizeSetting;
  SizeSetting& early = earlyZ.sizeSetting;
  // The early pass takes over the distances, and its sizes are only ever raised. With culling
  // sizes 25 and 50 and early sizes 10 and 60, the early sizes become 25 and 60. Lowering the
  // culling sizes later does not bring them down again.
  early = {culling.nearDistance, std::max(early.nearSize, culling.nearSize), culling.farDistance,
           std::max(early.farSize, culling.farSize)};
}

}  // namespace Quorvel
