// Blur, overlay texture, inner bevel and grey for interface graphics, each switched by a keyword. The settings come from
// effect_materials.cpp; the overlay coordinates and the bevel's directions come from the mesh effects, in uv1 and the
// tangent. A vertex whose uv1 is zero (a shadow or outline copy) gets neither overlay nor bevel.
#pragma shader UI/Effect
#define UI_PASSES_TANGENT 1
#include "interface.glsl"
#pragma property _BlurDistance float 0
#pragma property _OverlayTex texture white
#pragma property _OverlaySpeed float 0
#pragma property _OverlayColorMode float 0
#pragma property _HighlightColor color 1 1 1 1
#pragma property _HighlightColorMode float 0
#pragma property _ShadowColor color 0 0 0 1
#pragma property _ShadowColorMode float 0
#pragma property _HighlightOffset vector 0 0 0 0
#pragma property _GrayLerp float 0
#pragma keywords UIEFFECT_BLUR UIEFFECT_OVERLAY UIEFFECT_OVERLAY_ANIMATION UIEFFECT_INNER_BEVEL
#pragma keywords UIEFFECT_GRAYSCALE UIEFFECT_GRAYSCALE_LERP

uniform float _BlurDistance;
uniform sampler2D _OverlayTex;
uniform float _OverlaySpeed;
uniform int _OverlayColorMode;
uniform vec4 _HighlightColor;
uniform int _HighlightColorMode;
uniform vec4 _ShadowColor;
uniform int _ShadowColorMode;
uniform vec4 _HighlightOffset;
uniform float _GrayLerp;

#pragma pass Forward
#ifdef FRAGMENT
// The colour modes of the effect settings: 0 blend, 1 additive, 2 screen.
vec3 Layer(vec3 base, vec4 layer, int mode) {
  if (mode == 1) return base + layer.rgb * layer.a;
  if (mode == 2) return 1.0 - (1.0 - base) * (1.0 - layer.rgb * layer.a);
  return mix(base, layer.rgb, layer.a);
}

vec4 MainColor(vec2 uv) {
#ifdef UIEFFECT_BLUR
  // A 5 by 5 binomial kernel whose taps lie half the distance apart, in texels of the main texture.
  vec2 step = 0.5 * _BlurDistance / vec2(textureSize(_MainTex, 0));
  const float weights[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
  vec4 sum = vec4(0.0);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      sum += weights[x] * weights[y] * texture(_MainTex, uv + vec2(float(x - 2), float(y - 2)) * step);
    }
  }
  return sum / 256.0;
#else
  return texture(_MainTex, uv);
#endif
}

void main() {
  vec4 color = MainColor(uv0.xy) * vertexColor * _Color;
  bool isCopy = uv1.xy == vec2(0.0);
#ifdef UIEFFECT_INNER_BEVEL
  if (!isCopy) {
    // Light falls along the offset: an edge facing it is lit, one facing away is shaded.
    vec2 offset = uiTangent.xy * _HighlightOffset.x + uiTangent.zw * _HighlightOffset.y;
    float alpha = texture(_MainTex, uv0.xy).a;
    float lit = clamp(alpha - texture(_MainTex, uv0.xy + offset).a, 0.0, 1.0);
    float shaded = clamp(alpha - texture(_MainTex, uv0.xy - offset).a, 0.0, 1.0);
    color.rgb = Layer(color.rgb, vec4(_HighlightColor.rgb, _HighlightColor.a * lit), _HighlightColorMode);
    color.rgb = Layer(color.rgb, vec4(_ShadowColor.rgb, _ShadowColor.a * shaded), _ShadowColorMode);
  }
#endif
#if defined(UIEFFECT_OVERLAY) || defined(UIEFFECT_OVERLAY_ANIMATION)
  if (!isCopy) {
    vec2 overlayUv = uv1.xy;
#ifdef UIEFFECT_OVERLAY_ANIMATION
    overlayUv.x = fract(overlayUv.x - _Time.y * _OverlaySpeed);
#endif
    color.rgb = Layer(color.rgb, texture(_OverlayTex, overlayUv), _OverlayColorMode);
  }
#endif
#if defined(UIEFFECT_GRAYSCALE) || defined(UIEFFECT_GRAYSCALE_LERP)
  vec3 grey = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
#ifdef UIEFFECT_GRAYSCALE
  color.rgb = grey;
#else
  color.rgb = mix(grey, color.rgb, _GrayLerp);
#endif
#endif
  Finish(color);
}
#endif
