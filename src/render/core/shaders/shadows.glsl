// How much of the main light reaches a point, by the shadow map.
#include "common.glsl"
#pragma keywords _MAIN_LIGHT_SHADOWS _MAIN_LIGHT_SHADOWS_CASCADE _SHADOWS_SOFT

#if defined(FRAGMENT) && (defined(_MAIN_LIGHT_SHADOWS) || defined(_MAIN_LIGHT_SHADOWS_SCREEN))
uniform sampler2DShadow _MainLightShadowmapTexture;
uniform mat4 _MainLightWorldToShadow[5];  // those beyond the last cascade are zero
uniform vec4 _MainLightShadowParams;      // x is the strength
uniform vec4 _MainLightShadowmapSize;     // 1 / width, 1 / height, width, height
uniform vec4 _CascadeShadowSplitSpheres0;
uniform vec4 _CascadeShadowSplitSpheres1;
uniform vec4 _CascadeShadowSplitSpheres2;
uniform vec4 _CascadeShadowSplitSpheres3;
uniform vec4 _CascadeShadowSplitSphereRadii;  // squared

int CascadeAt(vec3 position) {
#ifdef _MAIN_LIGHT_SHADOWS_CASCADE
  vec3 a = position - _CascadeShadowSplitSpheres0.xyz, b = position - _CascadeShadowSplitSpheres1.xyz;
  vec3 c = position - _CascadeShadowSplitSpheres2.xyz, d = position - _CascadeShadowSplitSpheres3.xyz;
  bvec4 inside = lessThan(vec4(dot(a, a), dot(b, b), dot(c, c), dot(d, d)), _CascadeShadowSplitSphereRadii);
  return inside.x ? 0 : inside.y ? 1 : inside.z ? 2 : inside.w ? 3 : 4;
#else
  return 0;
#endif
}

float ShadowTap(vec3 place, float x, float y) {
  return textureLod(_MainLightShadowmapTexture, place + vec3(vec2(x, y) * _MainLightShadowmapSize.xy, 0.0), 0.0);
}

float MainLightShadow(vec3 position) {
  vec3 place = (_MainLightWorldToShadow[CascadeAt(position)] * vec4(position, 1.0)).xyz;
  if (any(lessThanEqual(place, vec3(0.0))) || any(greaterThanEqual(place, vec3(1.0)))) return 1.0;
#ifdef _SHADOWS_SOFT
  float lit = 0.25 * (ShadowTap(place, -0.5, -0.5) + ShadowTap(place, 0.5, -0.5) + ShadowTap(place, -0.5, 0.5) +
                      ShadowTap(place, 0.5, 0.5));
#else
  float lit = ShadowTap(place, 0.0, 0.0);
#endif
  return mix(1.0, lit, _MainLightShadowParams.x);
}
#else
float MainLightShadow(vec3 position) { return 1.0; }
#endif
