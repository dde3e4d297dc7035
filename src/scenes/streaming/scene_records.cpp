// The layouts of a map's records: the fields in this order, at their own widths, without padding.

#include "platform/assets/fields/fields.h"
#include "scenes/streaming/scene_data.h"

namespace Quorvel {
namespace {

/// An enumeration whose unknown values are harmless.
template <class T>
void Code(Fields& f, std::string_view name, T& value) {
  // Goes to VisitNumber directly rather than through Field, so the enumeration is handled as a
  // bare number.
  f.VisitNumber(name, NumberField::Of(value));
}

}  // namespace

// The fog values are described whether or not fog is on, and isEnableFog comes after them, so
// nothing here can be skipped by testing it.
void RSceneData::Environment::Describe(Fields& f) {
  f.Field("subtractiveShadowColorId", subtractiveShadowColorId);
  f.Field("ambientLightId", ambientLightId);
  f.Field("ambientGroundColorId", ambientGroundColorId);
  f.Field("ambientEquatorColorId", ambientEquatorColorId);
  f.Field("ambientSkyColorId", ambientSkyColorId);
  Code(f, "ambientMode", ambientMode);
  f.Field("fogDensity", fogDensity);
  f.Field("fogColorId", fogColorId);
  Code(f, "fogMode", fogMode);
  // The end precedes the start here, while HeightFog has them the other way round. Sorting either
  // pair for looks would change the layout and misread existing records.
  f.Field("fogEndDistance", fogEndDistance);
  f.Field("fogStartDistance", fogStartDistance);
  f.Field("isEnableFog", isEnableFog);
  f.Field("ambientIntensity", ambientIntensity);
}

void RSceneData::TransformItem::Describe(Fields& f) {
  f.Field("tagStrId", tagStrId);
  f.Field("layer", layer);
  f.Field("positionId", positionId);
  f.Field("rotationId", rotationId);
  f.Field("scaleId", scaleId);
  f.Field("linkId", linkId);
  f.Field("parentLinkId", parentLinkId);
}

void RSceneData::RendererItem::Describe(Fields& f) {
  f.Field("transform", transform);
  Code(f, "cullingDisType", cullingDisType);
  // Unlike cullingDisType above, this does not pass through Code, which is kept for enumerations
  // that tolerate unknown values.
  f.Field("meshSizeType", meshSizeType);
  f.Field("meshId", meshId);
  f.Field("materialId", materialId);
  f.Field("lightmapIndex", lightmapIndex);
  f.Field("lightmapScaleOffsetId", lightmapScaleOffsetId);
  Code(f, "reflectionProbeUsage", reflectionProbeUsage);
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("useCollider", useCollider);
}

// Opens with the same two fields as RendererItem, transform and cullingDisType, and then names its
// asset by two string ids in place of the mesh and material ids.
void RSceneData::EffectItem::Describe(Fields& f) {
  f.Field("transform", transform);
  Code(f, "cullingDisType", cullingDisType);
  f.Field("abNameStrId", abNameStrId);
  f.Field("assetNameStrId", assetNameStrId);
}

// Each camera has the same fields, whatever its kind: orthographicSize is there for a perspective
// camera, fieldOfView for an orthographic one, and the minimap fields even where isMinimapCamera
// is false.
void RSceneData::CameraItem::Describe(Fields& f) {
  f.Field("transform", transform);
  f.Field("enabled", enabled);
  f.Field("orthographic", orthographic);
  f.Field("orthographicSize", orthographicSize);
  Code(f, "clearFlags", clearFlags);
  f.Field("colorId", colorId);
  f.Field("cullingMask", cullingMask);
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("depth", depth);
  f.Field("isMinimapCamera", isMinimapCamera);
  f.Field("minimapTextureWidth", minimapTextureWidth);
  f.Field("minimapTextureHeight", minimapTextureHeight);
  f.Field("minimapSnapEulerAnglesY", minimapSnapEulerAnglesY);
}

void RSceneData::LightItem::Describe(Fields& f) {
  f.Field("transform", transform);
  Code(f, "type", type);
  f.Field("colorId", colorId);
  f.Field("intensity", intensity);
  f.Field("cullingMask", cullingMask);
  f.Field("renderingLayerMask", renderingLayerMask);
}

void RSceneData::ReflectionProbeItem::Describe(Fields& f) {
  f.Field("transform", transform);
  f.Field("guidStrId", guidStrId);
  f.Field("importance", importance);
  f.Field("intensity", intensity);
  f.Field("blendDistance", blendDistance);
  f.Field("sizeId", sizeId);
  f.Field("centerId", centerId);
}

// isEnable comes first, but no other field is made to depend on it: a disabled fog is laid out
// just like an enabled one.
void RSceneData::HeightFog::Describe(Fields& f) {
  f.Field("isEnable", isEnable);
  f.Field("heightColorId", heightColorId);
  f.Field("fogDensity", fogDensity);
  f.Field("fogRate", fogRate);
  f.Field("heightStart", heightStart);
  f.Field("heightEnd", heightEnd);
  f.Field("heightRate", heightRate);
  f.Field("depthStart", depthStart);
  f.Field("depthEnd", depthEnd);
  f.Field("depthRate", depthRate);
}

// Pairs a nameStrId with a linkId, the field that TransformItem also carries beside its
// parentLinkId.
void RSceneData::LinkItem::Describe(Fields& f) {
  f.Field("nameStrId", nameStrId);
  f.Field("linkId", linkId);
}

}  // namespace Quorvel
