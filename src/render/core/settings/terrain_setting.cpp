/*
 * Exposes the terrain settings to a Fields visitor, pairing a string name with a reference to the
 * live member. TerrainSetting::Describe is the entry point and names just the two large groups;
 * the smaller structs each list their own members in the same way. The strings repeat the member
 * names exactly, odd spellings included, so a new or renamed member needs its line here as well. A
 * member without a line stays unknown to whatever walks the fields.
 */
#include "render/core/settings/terrain_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void TerrainSetting::PatchMeshLod::Describe(Fields& f) {
  f.Field("level", level);
  f.Field("cameraDistance", cameraDistance);
  f.Field("height", height);
}

void TerrainSetting::PatchAnalyze::Describe(Fields& f) {
  f.Field("off", off);
  f.Field("useBakeInfoInEdit", useBakeInfoInEdit);
}

void TerrainSetting::PatchSetting::Describe(Fields& f) {
  f.Field("shader", shader);
  f.Field("cullingShader", cullingShader);
  f.Field("useMeshLod", useMeshLod);
  f.Field("patchMeshLods", patchMeshLods);
  f.Field("useShaderLod", useShaderLod);
  f.Field("useBakeInfoInMobile", useBakeInfoInMobile);
  f.Field("analyze", analyze);
  f.Field("useGPUDriven", useGPUDriven);
  f.Field("usePreZPass", usePreZPass);
}

void TerrainSetting::MeshLod::Describe(Fields& f) {
  f.Field("useMeshLod", useMeshLod);
  f.Field("cameraDistance", cameraDistance);
}

void TerrainSetting::ShaderLod::Describe(Fields& f) {
  f.Field("useShaderLod", useShaderLod);
  f.Field("cameraDistance", cameraDistance);
}

void TerrainSetting::DetailLod::Describe(Fields& f) {
  f.Field("useLod", useLod);
  f.Field("cameraDistance", cameraDistance);
}

// Both the GPU and the CPU settings hold one of these, so a field added here appears under both.
// The ranges `distance` and `density` go in as single fields, since MinMaxFloat describes its own
// two ends.
void TerrainSetting::DetailDensityCulling::Describe(Fields& f) {
  f.Field("useDensityCulling", useDensityCulling);
  f.Field("distance", distance);
  f.Field("density", density);
  f.Field("mulDensity", mulDensity);
  f.Field("tileSize", tileSize);
}

void TerrainSetting::SizeCulling::Describe(Fields& f) {
  f.Field("useSizeCulling", useSizeCulling);
  f.Field("cullingNear", cullingNear);
  f.Field("screenSizeCulling", screenSizeCulling);
}

void TerrainSetting::GpuSetting::Describe(Fields& f) {
  f.Field("cullingShader", cullingShader);
  f.Field("maxCount", maxCount);
  f.Field("densityCulling", densityCulling);
  f.Field("sizeCulling", sizeCulling);
  f.Field("detailLod", detailLod);
}

void TerrainSetting::CpuSetting::Describe(Fields& f) {
  f.Field("densityCulling", densityCulling);
  f.Field("sizeCulling", sizeCulling);
  f.Field("meshLod", meshLod);
  f.Field("shaderLod", shaderLod);
  f.Field("maxStrideCost", maxStrideCost);
  f.Field("isSync", isSync);
}

void TerrainSetting::DetailAnalyze::Describe(Fields& f) { f.Field("off", off); }

void TerrainSetting::DetailSetting::Describe(Fields& f) {
  f.Field("gpuSetting", gpuSetting);
  f.Field("cpuSetting", cpuSetting);
  f.Field("analyze", analyze);
  f.Field("useGPUDriven", useGPUDriven);
  f.Field("gpuDrivenThresholdCount", gpuDrivenThresholdCount);
  f.Field("instaningThresoldCount", instaningThresoldCount);
  f.Field("usePreZPass", usePreZPass);
}

// `isDirty` is left out on purpose of scope: it is a flag raised at run time through MarkDirty,
// not one of the described settings.
void TerrainSetting::Describe(Fields& f) {
  f.Field("patch", patch);
  f.Field("detail", detail);
}

}  // namespace Quorvel
