// Stands in for a shader that is missing or does not compile.
#pragma shader Hidden/Error
#include "common.glsl"

#pragma pass Forward
#pragma cull Off
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
void main() { outColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
