/*
 * Passes the level-of-detail settings to Fields, one group at a time. The outer Describe hands
 * over each group as a field, and the group's own Describe names the values inside it.
 */
#include "render/core/settings/lod_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void LodSetting::LoadSetting::Describe(Fields& f) {
  f.Field("loadMeshPerFrame", loadMeshPerFrame);
  f.Field("asyncLoadThreadCount", asyncLoadThreadCount);
  f.Field("cacheTime", cacheTime);
}

void LodSetting::CpuCullingSetting::Describe(Fields& f) {
  f.Field("screenSizeMulFactor", screenSizeMulFactor);
  f.Field("cullMulFactor", cullMulFactor);
  f.Field("levelOffset", levelOffset);
  f.Field("jobDelayFrame", jobDelayFrame);
  f.Field("updateSceneObjPerFrame", updateSceneObjPerFrame);
  f.Field("minDistance", minDistance);
}

// Three names here, such as minDistance, also occur in CpuCullingSetting. They stay apart because
// each group sits under a field of its own.
void LodSetting::GpuCullingSetting::Describe(Fields& f) {
  f.Field("cullingShader", cullingShader);
  f.Field("screenSizeMulFactor", screenSizeMulFactor);
  f.Field("cullMulFactor", cullMulFactor);
  f.Field("shaderMidLodDistance", shaderMidLodDistance);
  f.Field("shaderMidLodScreenSizeMulFactor", shaderMidLodScreenSizeMulFactor);
  f.Field("shadowCasterScreenSizeMulFactor", shadowCasterScreenSizeMulFactor);
  f.Field("budgetPerFrame", budgetPerFrame);
  f.Field("minDistance", minDistance);
}

void LodSetting::Analyze::Describe(Fields& f) { f.Field("off", off); }

// Leaves out isDirty, which MarkDirty raises at run time and which is no setting.
void LodSetting::Describe(Fields& f) {
  f.Field("loadSetting", loadSetting);
  f.Field("cpuCullingSetting", cpuCullingSetting);
  f.Field("gpuCullingSetting", gpuCullingSetting);
  f.Field("analyze", analyze);
  f.Field("useGPUDriven", useGPUDriven);
}

}  // namespace Quorvel
