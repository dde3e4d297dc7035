// A mesh around the eye, whatever its size, drawn behind everything.
#pragma shader Quorvel/SkyDome
#pragma queue Background
#pragma property _MainTex texture white
#include "common.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
VARYING vec2 uv;

#pragma pass Sky
#pragma zwrite Off
#pragma cull Off
#ifdef VERTEX
void main() {
  uv = ScaleOffset(aUv0.xy, _MainTex_ST);
  gl_Position = _Projection * vec4(mat3(_View) * aPosition, 1.0);
  gl_Position.z = gl_Position.w * 0.999999;
}
#else
void main() { outColor = vec4(texture(_MainTex, uv).rgb, 1.0); }
#endif
