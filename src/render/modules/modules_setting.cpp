/*
 * Lists the module settings for a Fields visitor, pairing each member with the name it is known by
 * in the data. The nested effect types describe themselves, while the smaller groups are written
 * out in place as records. The quoted names are separate from the C++ identifiers, so renaming a
 * member leaves the data's names alone, but editing a string, even its spelling, changes them.
 */
#include "render/modules/modules_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void EffectSetting::CullingItem::Describe(Fields& f) {
  f.Field("assetMask", assetMask);
  f.Field("cullingNear", cullingNear);
  f.Field("screenSizeCulling", screenSizeCulling);
}

void EffectSetting::QualityLodItem::Describe(Fields& f) {
  f.Field("assetMask", assetMask);
  f.Field("distance", distance);
  // The names are given without numbers, so their order ties them to the enumerators and must
  // follow the enum.
  f.Enum("QualityLevel", QualityLevel, {"Perfect", "Good", "Normal", "Low"});
}

// The isDirty flag is not listed, as it is run-time state: Effects clears it once a change has
// been applied. Code that changes these values at run time has to set it for the change to reach
// all effects at once.
void EffectSetting::Describe(Fields& f) {
  f.Field("budgetPerFrame", budgetPerFrame);
  f.Field("useOrder", useOrder);
  f.Field("useCulling", useCulling);
  f.Field("useQualityLod", useQualityLod);
  f.Field("cullings", cullings);
  f.Field("qualityLods", qualityLods);
}

void ModulesSetting::Describe(Fields& f) {
  f.Field("desc", desc);
  f.Field("assetMaskNames", assetMaskNames);
  // The record puts its fields under a name of their own, which lets budgetPerFrame appear in
  // several groups without a clash. This budget is split by CullingInWeb: 200 makes each test cost
  // 4.
  f.Record("boundsCPUCulling", [&] {
    f.Field("useBoundsCpuCulling", boundsCPUCulling.useBoundsCpuCulling);
    f.Field("budgetPerFrame", boundsCPUCulling.budgetPerFrame);
  });
  // Goes through EffectSetting::Describe, so a new effect setting is added there and not here.
  f.Field("effect", effect);
  f.Record("webGLEffect", [&] {
    f.Field("qualityLodBias", webGLEffect.qualityLodBias);
    f.Field("maxLoopParticleCount", webGLEffect.maxLoopParticleCount);
    f.Field("maxParticleCount", webGLEffect.maxParticleCount);
    f.Field("useParticleAvageSizeCulling", webGLEffect.useParticleAvageSizeCulling);
    f.Field("avageSizeCountLimit", webGLEffect.avageSizeCountLimit);
    f.Field("avageSizeCalceSizeLimit", webGLEffect.avageSizeCalceSizeLimit);
    f.Field("avageSizePercent", webGLEffect.avageSizePercent);
    f.Field("useDynaimcSimulationSpeed", webGLEffect.useDynaimcSimulationSpeed);
  });
  f.Record("sceneObjBoundsCullingSetting", [&] {
    f.Field("useBoundsCulling", sceneObjBoundsCullingSetting.useBoundsCulling);
    f.Field("budgetPerFrame", sceneObjBoundsCullingSetting.budgetPerFrame);
  });
  f.Record("actorSetting", [&] {
    f.Field("useActorLod", actorSetting.useActorLod);
    f.Field("screenSizeFactor", actorSetting.screenSizeFactor);
    f.Field("minDistance", actorSetting.minDistance);
    // As with the quality levels, the order of the names matters.
    f.Enum("flag", actorSetting.flag, {"Auto", "Low"});
    f.Field("budgetPerFrame", actorSetting.budgetPerFrame);
  });
  f.Record("dynamicResoluction", [&] {
    f.Field("useDynaimcResoluction", dynamicResoluction.useDynaimcResoluction);
    f.Field("useAutoScaleInCameraMove", dynamicResoluction.useAutoScaleInCameraMove);
    f.Field("autoScaleMin", dynamicResoluction.autoScaleMin);
    f.Field("autoScaleSpeed", dynamicResoluction.autoScaleSpeed);
    f.Field("autoResumeSpeed", dynamicResoluction.autoResumeSpeed);
  });
}

}  // namespace Quorvel
