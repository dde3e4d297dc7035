// The sky of the Sky component: a gradient from the horizon up, a glow around the main light, a moon and stars.
#pragma shader Quorvel/GradientSky
#pragma queue Background
#pragma property _MainTex texture white
#pragma property _BlendTex texture white
#pragma property _MoonTex texture white
#pragma property _SpaceTex cube
#pragma keywords SUN_ON MOON_ON SPACE_ON BLEND_ON
#include "common.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _BlendTex;
uniform sampler2D _MoonTex;
uniform samplerCube _SpaceTex;
uniform float _Stretch;
uniform float _Exposure;
uniform float _BlendFactor;
uniform vec4 _MainLightDirection;
uniform vec4 _SunColor;
uniform float _SunOffset;   // lifts the glow above the light's direction
uniform vec4 _MoonDirSize;  // where its light shines to; w shrinks it
uniform float _MoonAlpha;
uniform mat4 _SpaceTrans;
uniform float _SpaceAlpha;
#include "sky_pass.glsl"

#ifdef FRAGMENT
vec4 Moon(vec3 view) {
  vec3 toMoon = -_MoonDirSize.xyz;
  vec3 right = normalize(cross(vec3(0.0001, 1.0, 0.0), toMoon));
  vec2 place = vec2(dot(view, right), dot(view, cross(toMoon, right))) * _MoonDirSize.w * 2.0;
  float inside = step(0.0, dot(view, toMoon)) * step(max(abs(place.x), abs(place.y)), 0.5);
  return texture(_MoonTex, place + 0.5) * vec4(1.0, 1.0, 1.0, inside * _MoonAlpha);
}

void main() {
  vec3 view = normalize(direction);
  vec2 uv = vec2(0.5, 1.0 - pow(clamp(1.0 - view.y, 0.0001, 1.0), _Stretch * 0.25));
  vec3 color = texture(_MainTex, uv).rgb;
#ifdef BLEND_ON
  color = mix(color, texture(_BlendTex, uv).rgb, _BlendFactor);
#endif
#ifdef SPACE_ON
  color += texture(_SpaceTex, mat3(_SpaceTrans) * view).rgb * _SpaceAlpha * uv.y;
#endif
#ifdef MOON_ON
  vec4 moon = Moon(view);
  color = mix(color, moon.rgb, moon.a);
#endif
#ifdef SUN_ON
  vec3 toSun = _MainLightDirection.xyz + vec3(0.0, _SunOffset, 0.0);
  color += _SunColor.rgb * pow(max(dot(view, toSun) / max(length(toSun), 0.0001), 0.0001), 32.0);
#endif
  outColor = vec4(color * _Exposure, 1.0);
}
#endif
