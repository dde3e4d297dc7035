// The state and the vertex stage of a pass that covers its whole target. The includer writes the fragment stage.
#include "common.glsl"
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

uniform sampler2D _MainTex;
VARYING vec2 uv;

#ifdef VERTEX
void main() {
  uv = aUv0.xy;
  gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
#endif
