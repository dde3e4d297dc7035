/*
 * Passes the quality, optimisation and analysis settings to Fields and turns a render size into
 * its name. Some choices go through as names and others as plain numbers, and small nested groups
 * are written in place as records.
 */
#include "render/core/settings/quality_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

std::string RtDimensionSizeName(RtDimensionSize size) {
  const int percent = static_cast<int>(size);
  // Whole tens below 100 get a name and other values stay bare numbers: 100 gives "Full", 50 gives
  // "Percent50", 75 gives "75" and 0 gives "0".
  if (percent == 100) return "Full";
  if (percent % 10 == 0 && percent > 0 && percent < 100) return fmt::format("Percent{}", percent);
  return std::to_string(percent);
}

void PipelineQualitySetting::Describe(Fields& f) {
  f.Enum("qualityLevel", qualityLevel, {"Perfect", "Good", "Normal", "Low"});
  f.Field("isHDR", isHDR);
  // Passed as a number, so there is no list of names to keep in step with the values, unlike
  // qualityLevel above.
  f.VisitNumber("hdrColorFormat", NumberField::Of(hdrColorFormat));
  f.VisitNumber("colorFormat", NumberField::Of(colorFormat));
  f.VisitNumber("shaderQuality", NumberField::Of(shaderQuality));
  f.Enum("masterTextureLimit", masterTextureLimit, {"FullRes", "HalfRes", "QuarterRes"});
  f.VisitNumber("mainCameraResolution", NumberField::Of(mainCameraResolution));
  f.VisitNumber("mainCameraTransparentResolution", NumberField::Of(mainCameraTransparentResolution));
  f.VisitNumber("uiCameraResolution", NumberField::Of(uiCameraResolution));
  f.VisitNumber("mainCameraDepthBit", NumberField::Of(mainCameraDepthBit));
  f.VisitNumber("uiCameraDepthBit", NumberField::Of(uiCameraDepthBit));
}

void PipelineOptimizeSetting::Describe(Fields& f) {
  f.Field("desc", desc);
  f.Field("useRenderBuffAction", useRenderBuffAction);
  f.Field("useForwardMidLod", useForwardMidLod);
  f.Record("preZSetting", [&] {
    f.Field("usePreZ", preZSetting.usePreZ);
    f.Field("onlyAlphaTest", preZSetting.onlyAlphaTest);
  });
  f.Record("sortSettting", [&] {
    f.Field("useSortOptimize", sortSettting.useSortOptimize);
    f.VisitNumber("opaqueSortingCriteria", NumberField::Of(sortSettting.opaqueSortingCriteria));
    f.VisitNumber("transparentSortingCriteria", NumberField::Of(sortSettting.transparentSortingCriteria));
  });
}

// Does not order or check the pair, so a min above max goes through as it stands.
void MinMaxFloat::Describe(Fields& f) {
  f.Field("min", min);
  f.Field("max", max);
}

void PipelineAnalyzeSetting::Describe(Fields& f) {
  f.Field("profillingLevel", profillingLevel);
  // The record keeps the three values together under one name, apart from profillingLevel.
  f.Record("luaMemorySetting", [&] {
    f.Field("runCount", luaMemorySetting.runCount);
    f.Field("precisionRange", luaMemorySetting.precisionRange);
    f.Field("memoryRange", luaMemorySetting.memoryRange);
  });
}

}  // namespace Quorvel
