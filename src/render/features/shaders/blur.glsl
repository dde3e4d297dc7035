// A Gaussian of seven taps along one direction.
#pragma shader Hidden/Blur
#include "fullscreen.glsl"

uniform vec4 _Offsets;  // from one tap to the next

vec4 Pair(float taps) { return texture(_MainTex, uv - _Offsets.xy * taps) + texture(_MainTex, uv + _Offsets.xy * taps); }

#pragma pass Blur
#ifdef FRAGMENT
void main() { outColor = texture(_MainTex, uv) * 0.3 + Pair(1.0) * 0.22 + Pair(2.0) * 0.1 + Pair(3.0) * 0.03; }
#endif
