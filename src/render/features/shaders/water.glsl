// Level water. It uses whichever of the reflection, sky, refraction and depth textures the quality level provides.
#pragma shader Quorvel/Water
#pragma queue 2900
#pragma property _Color color 0.05 0.3 0.4 0.7
#pragma property _SkyColor color 0.55 0.7 0.9 1
#pragma property _Reflectivity float 0.35
#pragma property _WaveScale float 1.5
#pragma property _WaveSpeed float 1
#pragma property _WaveStrength float 0.08
#pragma property _Distortion float 0.15
#pragma property _ShoreDepth float 1
#pragma property _WaterRefelctionTexture texture white
#pragma keywords ENABLE_DEPTH
#include "lighting.glsl"
#include "fog.glsl"

VARYING vec3 worldPosition;

#pragma pass Forward
#pragma blend One OneMinusSrcAlpha
#pragma zwrite Off
#ifdef VERTEX
void main() {
  worldPosition = ObjectToWorld(aPosition);
  gl_Position = WorldToClip(worldPosition);
}
#else
uniform vec4 _Color;  // alpha is how much it hides the bed
uniform vec4 _SkyColor;
uniform float _Reflectivity;  // when seen from straight above
uniform float _WaveScale;
uniform float _WaveSpeed;
uniform float _WaveStrength;
uniform float _Distortion;
uniform float _ShoreDepth;  // shallower water fades out
uniform sampler2D _WaterRefelctionTexture;
uniform sampler2D _SkyReflectionTexture;
uniform sampler2D _GrabTexture;
uniform sampler2D _CameraDepthTexture;

// A texture that nobody has set is one white pixel.
bool IsSet(sampler2D image) { return textureSize(image, 0).x > 1; }

vec2 WaveSlope(vec2 direction, float pace) {
  return direction * cos(dot(worldPosition.xz, direction) * _WaveScale + _Time.y * _WaveSpeed * pace);
}

// The sky texture shows only what the camera itself sees.
vec3 SkyTowards(vec3 direction) {
  vec4 clip = _ViewProjection * vec4(direction, 0.0);
  if (!IsSet(_SkyReflectionTexture) || clip.w <= 0.0) return _SkyColor.rgb;
  vec2 place = clip.xy / clip.w;
  vec3 seen = textureLod(_SkyReflectionTexture, place * 0.5 + 0.5, 0.0).rgb;
  return mix(seen, _SkyColor.rgb, smoothstep(0.7, 1.0, max(abs(place.x), abs(place.y))));
}

void main() {
  vec2 slope = _WaveStrength * (WaveSlope(vec2(0.9, 0.4), 1.0) + 0.6 * WaveSlope(vec2(-0.7, 1.3), 1.4) +
                                0.3 * WaveSlope(vec2(2.1, -1.2), 2.3)) / 3.0;
  vec3 normal = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
  vec2 screenUv = ScreenUv(worldPosition), rippled = screenUv + slope * _Distortion;

  // Where the mirror shows nothing it is white, and the sky takes over.
  vec3 mirrored = texture(_WaterRefelctionTexture, rippled).rgb;
  float empty = smoothstep(0.5, 0.95, min(mirrored.r, min(mirrored.g, mirrored.b)));
  mirrored *= mix(vec3(1.0), SkyTowards(reflect(-toEye, normal)), empty);
  float fresnel = mix(_Reflectivity, 1.0, pow(1.0 - clamp(dot(normal, toEye), 0.0, 1.0), 5.0));

  float lit = MainLightShadow(worldPosition);
  vec3 body = _Color.rgb * (AmbientLight(normal) + _MainLightColor.rgb * max(_MainLightDirection.y, 0.0) * lit);
  vec3 glint = MainLight(Surface(worldPosition, normal, vec3(0.0), vec3(0.6), 400.0)) * lit;
  float cover = mix(_Color.a, 1.0, fresnel);
  vec3 color = (mix(body * _Color.a, mirrored, fresnel) + glint) / max(cover, 0.0001);
  outColor = vec4(ApplySceneFog(color, worldPosition), 1.0) * cover;
  if (IsSet(_GrabTexture)) outColor += vec4(texture(_GrabTexture, rippled).rgb, 1.0) * (1.0 - cover);

#ifdef ENABLE_DEPTH
  float depthBelow = ViewDepthFromBuffer(texture(_CameraDepthTexture, screenUv).r) - ViewDepth(worldPosition);
  outColor *= clamp(depthBelow / max(_ShoreDepth, 0.0001), 0.0, 1.0);
#endif
}
#endif
