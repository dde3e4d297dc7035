// Copies the image and adds the bloom, which also lights up the dirt on the lens.
#pragma shader Hidden/Uber
#pragma keywords _BLOOM
#include "fullscreen.glsl"
#include "srgb.glsl"

uniform sampler2D _Bloom_Texture;
uniform vec4 _Bloom_Params;  // intensity, tint
uniform sampler2D _LensDirt_Texture;
uniform vec4 _LensDirt_Params;
uniform float _LensDirt_Intensity;

#pragma pass Uber
#ifdef FRAGMENT
void main() {
  outColor = texture(_MainTex, uv);
#ifdef _BLOOM
  vec3 bloom = texture(_Bloom_Texture, uv).rgb * _Bloom_Params.x;
  vec3 dirt = texture(_LensDirt_Texture, ScaleOffset(uv, _LensDirt_Params)).rgb * _LensDirt_Intensity;
  outColor.rgb = ToSrgb(ToLinear(outColor.rgb) + bloom * (_Bloom_Params.yzw + dirt));
#endif
}
#endif
