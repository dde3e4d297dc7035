// Keeps what is bright, in linear light, blurs it down a pyramid and gathers the levels on the way back up.
#pragma shader Hidden/Bloom
#include "fullscreen.glsl"

uniform vec4 _Params;  // scatter, greatest value, threshold, knee

// A Gaussian of nine texels in five taps, each outer one between two texels.
vec4 Gaussian(vec2 texels) {
  vec2 stride = texels / vec2(textureSize(_MainTex, 0));
  vec2 inner = stride * 1.3846154, outer = stride * 3.2307692;
  return texture(_MainTex, uv) * 0.2270270 +
         (texture(_MainTex, uv - inner) + texture(_MainTex, uv + inner)) * 0.3162162 +
         (texture(_MainTex, uv - outer) + texture(_MainTex, uv + outer)) * 0.0702703;
}

#pragma pass Prefilter
#include "srgb.glsl"
#ifdef FRAGMENT
void main() {
  vec3 light = min(ToLinear(texture(_MainTex, uv).rgb), _Params.y);
  float brightness = max(light.r, max(light.g, light.b));
  float knee = clamp(brightness - _Params.z + _Params.w, 0.0, 2.0 * _Params.w);
  float excess = max(brightness - _Params.z, knee * knee / (4.0 * _Params.w + 0.0001));
  outColor = vec4(light * excess / max(brightness, 0.0001), 1.0);
}
#endif

#pragma pass BlurAcrossAndHalve
#ifdef FRAGMENT
void main() { outColor = Gaussian(vec2(2.0, 0.0)); }
#endif

#pragma pass BlurUpwards
#ifdef FRAGMENT
void main() { outColor = Gaussian(vec2(0.0, 1.0)); }
#endif

#pragma pass Upsample
#ifdef FRAGMENT
uniform sampler2D _MainTexLowMip;
void main() { outColor = mix(texture(_MainTex, uv), texture(_MainTexLowMip, uv), _Params.x); }
#endif
