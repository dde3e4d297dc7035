// The scene's fog and, while they are on, the height fog and the vertical fog.
#include "common.glsl"
#pragma keywords ENABLE_HEIGHT_FOG ENABLE_VERTICAL_FOG

#ifdef ENABLE_VERTICAL_FOG
uniform vec4 _VerticalFogColor;
uniform vec4 _VerticalFogParam;  // density, the height where it begins, the lower one where it is full
#endif

#ifdef ENABLE_HEIGHT_FOG
uniform vec4 _FogHightColor;
uniform vec4 _HightFogParam1;  // density, share of distance alone, height curve, distance curve
uniform vec4 _HightFogParam2;  // height start and end, distance start and end

float FogRamp(float value, float start, float end, float curve) {
  return pow(clamp((value - start) / max(end - start, 0.0001), 0.0, 1.0), max(curve, 0.0001));
}
#endif

vec3 ApplySceneFog(vec3 color, vec3 position) {
  float viewDepth = ViewDepth(position);
#ifdef ENABLE_HEIGHT_FOG
  float low = FogRamp(-position.y, -_HightFogParam2.y, -_HightFogParam2.x, _HightFogParam1.z);
  float distant = FogRamp(viewDepth, _HightFogParam2.z, _HightFogParam2.w, _HightFogParam1.w);
  float thickness = _HightFogParam1.x * distant * mix(low, 1.0, _HightFogParam1.y);
  color = mix(color, _FogHightColor.rgb, clamp(thickness, 0.0, 1.0));
#endif
#ifdef ENABLE_VERTICAL_FOG
  float sunk = (_VerticalFogParam.y - position.y) / max(_VerticalFogParam.y - _VerticalFogParam.z, 0.0001);
  color = mix(color, _VerticalFogColor.rgb, clamp(clamp(sunk, 0.0, 1.0) * _VerticalFogParam.x, 0.0, 1.0));
#endif
  return ApplyFog(color, viewDepth);
}
