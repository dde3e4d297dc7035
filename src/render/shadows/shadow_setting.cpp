/*
 * Corrects the main light's shadow settings, turns the enum choices into the counts and sizes that
 * the shadow map uses, and lists the members for Fields.
 */
#include "render/shadows/shadow_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {
namespace {

constexpr float kNearestSplit = 0.01f;
constexpr float kFarthestSplit = 50;
constexpr float kLeastGap = 0.1f;

}  // namespace

void PipelineShadowSetting::Update() {
  if (shadowCascades == ShadowCascadesOption::FourCascades) {
    // Worked from near to far: the lower limit of a later split comes from the one just corrected,
    // so the order matters. Splits of 20, 10 and 23.35 become 9.9, 10 and 23.35.
    csSplit1 = Math::Clamp(csSplit1, kNearestSplit, csSplit2 - kLeastGap);
    csSplit2 = Math::Clamp(csSplit2, csSplit1 + kLeastGap, csSplit3 - kLeastGap);
    csSplit3 = Math::Clamp(csSplit3, csSplit2 + kLeastGap, kFarthestSplit);
    return;
  }
  // The stored splits are overwritten, so going back to four cascades does not restore them.
  csSplit1 = GetCascadesCount() == 2 ? Math::Clamp(csSplit1, kNearestSplit, kFarthestSplit) : 1;
  csSplit2 = csSplit3 = 0;
}

// An unknown value counts as one cascade, so the result stays within the four slots of
// MainShadowmap.
int PipelineShadowSetting::GetCascadesCount() const {
  switch (shadowCascades) {
    case ShadowCascadesOption::TwoCascades: return 2;
    case ShadowCascadesOption::FourCascades: return 4;
    default: return 1;
  }
}

// Both sizes are powers of two, which halve into whole tiles.
int PipelineShadowSetting::GetShadowmapResoulution() const {
  return shadowmapResolution == ShadowmapResolution::Resolution1024 ? 1024 : 2048;
}

void PipelineShadowSetting::Describe(Fields& f) {
  f.Field("isSupportShadow", isSupportShadow);
  f.Field("isSupportSoftShadow", isSupportSoftShadow);
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("shadowDepthBias", shadowDepthBias);
  f.Field("shadowNormalBias", shadowNormalBias);
  f.Field("shadowDistance", shadowDistance);
  f.Enum("shadowmapResolution", shadowmapResolution, {"Resolution2048", "Resolution1024"});
  f.Enum("shadowCascades", shadowCascades, {"NoCascades", "TwoCascades", "FourCascades"});
  f.Field("csSplit1", csSplit1);
  f.Field("csSplit2", csSplit2);
  f.Field("csSplit3", csSplit3);
  f.Field("useScreenShadow", useScreenShadow);
  f.Field("screenShadowShader", screenShadowShader);
  f.Field("screenShadowIntensity", screenShadowIntensity);
}

}  // namespace Quorvel
