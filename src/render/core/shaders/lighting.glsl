// Diffuse and specular light from the main light, the additional lights, and the ambient probe or a lightmap.
#include "shadows.glsl"
#pragma keywords _ADDITIONAL_LIGHTS LIGHTMAP_ON

uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
#ifdef INSTANCING_ON
uniform vec4 _InstanceProbes[9];
#define _AmbientProbe _InstanceProbes
#else
uniform vec4 _AmbientProbe[9];
#endif

#ifdef LIGHTMAP_ON
uniform sampler2D _Lightmap;
uniform vec4 _LightmapST;
#endif

#ifdef _ADDITIONAL_LIGHTS
uniform vec4 _AdditionalLightsColor[32];
uniform vec4 _AdditionalLightsPosition[32];     // w is 0 for a direction
uniform vec4 _AdditionalLightsAttenuation[32];  // x is the range
uniform vec4 _ObjectLights;                     // the lights that matter most to this object; -1 for none
#endif

struct Surface {
  vec3 position;
  vec3 normal;
  vec3 albedo;
  vec3 specular;
  float shininess;
};

vec3 AmbientLight(vec3 n) {
  vec4 light = _AmbientProbe[0] + _AmbientProbe[1] * n.y + _AmbientProbe[2] * n.z + _AmbientProbe[3] * n.x +
               _AmbientProbe[4] * n.x * n.y + _AmbientProbe[5] * n.y * n.z + _AmbientProbe[6] * (3.0 * n.z * n.z - 1.0) +
               _AmbientProbe[7] * n.x * n.z + _AmbientProbe[8] * (n.x * n.x - n.y * n.y);
  return max(light.rgb, 0.0);
}

// Lightmaps store half the light, so that they can brighten a surface too.
vec3 IndirectLight(vec3 normal, vec2 lightmapUv) {
#ifdef LIGHTMAP_ON
  return texture(_Lightmap, ScaleOffset(lightmapUv, _LightmapST)).rgb * 2.0;
#else
  return AmbientLight(normal);
#endif
}

vec3 DirectLight(Surface surface, vec3 toLight, vec3 color) {
  float facing = max(dot(surface.normal, toLight), 0.0);
  vec3 halfway = normalize(toLight + normalize(_WorldSpaceCameraPos.xyz - surface.position) + 0.0001);
  float highlight = pow(max(dot(surface.normal, halfway), 0.0001), surface.shininess);
  return (surface.albedo + surface.specular * highlight) * color * facing;
}

vec3 MainLight(Surface surface) { return DirectLight(surface, _MainLightDirection.xyz, _MainLightColor.rgb); }

vec3 AdditionalLights(Surface surface) {
  vec3 sum = vec3(0.0);
#ifdef _ADDITIONAL_LIGHTS
  for (int i = 0; i < 4 && _ObjectLights[i] >= 0.0; ++i) {
    int light = int(_ObjectLights[i]);
    vec4 place = _AdditionalLightsPosition[light];
    vec3 toLight = place.xyz - surface.position * place.w;
    float range = max(_AdditionalLightsAttenuation[light].x, 0.0001);
    float fade = clamp(1.0 - place.w * dot(toLight, toLight) / (range * range), 0.0, 1.0);
    sum += DirectLight(surface, normalize(toLight), _AdditionalLightsColor[light].rgb * fade * fade);
  }
#endif
  return sum;
}
