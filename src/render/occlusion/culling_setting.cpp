/*
 * Names the fields of the culling settings for a Fields visitor, with the pyramid's own record
 * nested under the general one and the unnamed size struct written as a record in place.
 */
#include "render/occlusion/culling_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void HizSetting::Describe(Fields& f) {
  f.Field("useHiz", useHiz);
  f.Field("isGPUDriven", isGPUDriven);
  f.Field("genHizMipmapCS", genHizMipmapCS);
  f.Field("genHizMipmap", genHizMipmap);
  // The names follow the order of the enumerators; change both lists together.
  f.Enum("hizResolution", hizResolution, {"SIZE_1024_512", "SIZE_512_256", "SIZE_256_128"});
  f.Field("maxMipmapCount", maxMipmapCount);
}

void CullingSetting::Describe(Fields& f) {
  f.Field("hiz", hiz);
  f.Record("sizeCulling", [&] {
    f.Field("useSize", sizeCulling.useSize);
    f.Field("cullingNear", sizeCulling.cullingNear);
    f.Field("screenSizeCulling", sizeCulling.screenSizeCulling);
  });
  f.Field("useFrustum", useFrustum);
}

}  // namespace Quorvel
