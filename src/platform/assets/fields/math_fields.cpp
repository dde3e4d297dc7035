/*
 * Lists the stored fields of the maths types, once for reading and writing alike. A curve or
 * gradient reaches its keys through Fields::Field on a vector, which comes back to the key's
 * Describe here. The order of the calls is the binary layout, so moving, adding or dropping one
 * makes existing data unreadable.
 */
#include "platform/assets/fields/math_fields.h"

namespace Engine {

void Describe(Fields& f, Bounds& bounds) {
  f.Field("center", bounds.center);
  f.Field("extents", bounds.extents);
}

void Describe(Fields& f, Keyframe& key) {
  f.Field("time", key.time);
  f.Field("value", key.value);
  f.Field("inTangent", key.inTangent);
  f.Field("outTangent", key.outTangent);
  f.Field("inWeight", key.inWeight);
  f.Field("outWeight", key.outWeight);
  f.Enum("weightedMode", key.weightedMode, {"None", "In", "Out", "Both"});
}

void Describe(Fields& f, AnimationCurve& curve) {
  // A name's index is its stored value, so the empty ones hold places: PingPong has to stay at 4
  // and ClampForever at 8.
  const std::initializer_list<std::string_view> wrapModes = {"Default", "Once", "Loop",        "", "PingPong", "",
                                                             "",        "",     "ClampForever"};
  f.Field("keys", curve.keys);
  f.Enum("preWrapMode", curve.preWrapMode, wrapModes);
  f.Enum("postWrapMode", curve.postWrapMode, wrapModes);
}

void Describe(Fields& f, GradientColorKey& key) {
  f.Field("color", key.color);
  f.Field("time", key.time);
}

void Describe(Fields& f, GradientAlphaKey& key) {
  f.Field("alpha", key.alpha);
  f.Field("time", key.time);
}

void Describe(Fields& f, Gradient& gradient) {
  f.Field("colorKeys", gradient.colorKeys);
  f.Field("alphaKeys", gradient.alphaKeys);
  f.Enum("mode", gradient.mode, {"Blend", "Fixed"});
}

}  // namespace Engine
