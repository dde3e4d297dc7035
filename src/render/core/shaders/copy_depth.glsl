// Copies a depth texture into the depth buffer of the target.
#pragma shader Hidden/CopyDepth
#include "fullscreen.glsl"

#pragma pass CopyDepth
#pragma zwrite On
#pragma colormask 0
#ifdef FRAGMENT
void main() { gl_FragDepth = texture(_MainTex, uv).r; }
#endif
