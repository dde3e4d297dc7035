// The properties that textured surfaces share: base colour, alpha test and a render state taken from the material.
#include "instancing.glsl"
#pragma property _MainTex texture white
#pragma property _Color color 1 1 1 1
#pragma property _Cutoff float 0.5
#pragma property _SrcBlend float 1
#pragma property _DstBlend float 0
#pragma property _ZTest float 4
#pragma property _ZWrite float 1
#pragma property _Cull float 2
#pragma property _Stencil float 0
#pragma property _StencilComp float 0
#pragma property _StencilOp float 0
#pragma property _StencilReadMask float 255
#pragma property _StencilWriteMask float 255
#pragma property _ColorMask float 15
#pragma keywords _ALPHATEST_ON _OFF_ALPHA_TEST
#pragma blend [_SrcBlend] [_DstBlend] One [_DstBlend]
#pragma ztest [_ZTest]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma colormask [_ColorMask]
#pragma stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp] readmask [_StencilReadMask] writemask [_StencilWriteMask]

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;

VARYING vec2 uv;
VARYING vec4 tint;
VARYING vec3 worldPosition;

#ifdef VERTEX
void PlaceVertex() {
  uv = ScaleOffset(aUv0.xy, _MainTex_ST);
  tint = aColor * _Color;
  worldPosition = (ObjectMatrix() * vec4(SkinPosition(aPosition), 1.0)).xyz;
  gl_Position = WorldToClip(worldPosition);
}
#else
vec4 SurfaceColor() {
  vec4 color = texture(_MainTex, uv) * tint;
  // After a depth pass the holes are in the depth buffer already, and the test can go.
#if defined(_ALPHATEST_ON) && !defined(_OFF_ALPHA_TEST)
  if (color.a < _Cutoff) discard;
#endif
  return color;
}
#endif
