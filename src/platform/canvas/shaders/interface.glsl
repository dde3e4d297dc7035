// What every interface shader has: blending, the stencil properties of masks and the canvas's clip rectangle.
// The fragment stage ends in Finish(colour).
#include "common.glsl"
#pragma queue Transparent
#pragma property _MainTex texture white
#pragma property _Color color 1 1 1 1
#pragma property _Stencil float 0
#pragma property _StencilComp float 8
#pragma property _StencilOp float 0
#pragma property _StencilReadMask float 255
#pragma property _StencilWriteMask float 255
#pragma property _ColorMask float 15
#pragma property _UseUIAlphaClip float 0
#pragma property _ClipRect vector -1e30 -1e30 1e30 1e30
#pragma keywords UI_ALPHA_CLIP
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite Off
#pragma cull Off
#pragma colormask [_ColorMask]
#pragma stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp] readmask [_StencilReadMask] writemask [_StencilWriteMask]

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;  // left, bottom, right, top in the root canvas's space, which is also that of the vertices

VARYING vec2 canvasPosition;
VARYING vec4 vertexColor;
VARYING vec4 uv0;
VARYING vec4 uv1;
#ifdef UI_PASSES_TANGENT
VARYING vec4 uiTangent;  // for effects that read the mesh's per-quad directions
#endif

#ifdef VERTEX
void main() {
  canvasPosition = aPosition.xy;
  vertexColor = aColor;
  uv0 = aUv0;
  uv1 = aUv1;
#ifdef UI_PASSES_TANGENT
  uiTangent = aTangent;
#endif
  gl_Position = ObjectToClip(aPosition);
}
#else
void Finish(vec4 color) {
  vec2 inside = step(_ClipRect.xy, canvasPosition) * step(canvasPosition, _ClipRect.zw);
  color.a *= inside.x * inside.y;
#ifdef UI_ALPHA_CLIP
  if (color.a < 0.001) discard;
#endif
  outColor = color;
}
#endif
